#include "InterfaceLanguage.h"

#include "InterfaceText.h"
#include "ShiftJis.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

struct InstalledTranslations {
    InterfaceLanguage language = InterfaceLanguage::japanese;
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

InstalledTranslations& Installed()
{
    static InstalledTranslations installed;
    return installed;
}

void Remove(std::unique_ptr<QTranslator>& translator)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
}

// Qt's own texts (the folder chooser, the standard buttons) for language.
std::unique_ptr<QTranslator> LoadQtTexts(InterfaceLanguage language)
{
    auto translator = std::make_unique<QTranslator>();
    const QLocale locale(language == InterfaceLanguage::english ? QLocale::English : QLocale::Japanese);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

// The hook of the layers without Qt: the catalogue's text, empty for none.
std::string TranslationOfCatalogue(const char* context, std::string_view utf8)
{
    InstalledTranslations& installed = Installed();
    if (!installed.program)
        return {};
    // The lookup takes a terminated text; a view of a literal is, a part of one is not.
    const std::string source(utf8);
    const QString translated = installed.program->translate(context, source.c_str());
    return translated.isNull() ? std::string() : translated.toStdString();
}

}  // namespace

std::string_view LanguageCode(InterfaceLanguage language)
{
    return language == InterfaceLanguage::english ? "en" : "ja";
}

std::optional<InterfaceLanguage> LanguageOfCode(std::string_view code)
{
    // A profile edited by hand may say "EN".
    const QString value = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())).toLower();
    if (value == u"ja")
        return InterfaceLanguage::japanese;
    if (value == u"en")
        return InterfaceLanguage::english;
    return std::nullopt;
}

InterfaceLanguage LanguageOfLocale(const QLocale& locale)
{
    return locale.language() == QLocale::Japanese ? InterfaceLanguage::japanese : InterfaceLanguage::english;
}

InterfaceLanguage ChosenLanguage(std::string_view profileValue, const QLocale& locale)
{
    return LanguageOfCode(profileValue).value_or(LanguageOfLocale(locale));
}

bool AfxSetInterfaceLanguage(InterfaceLanguage language)
{
    InstalledTranslations& installed = Installed();
    Remove(installed.program);
    Remove(installed.qt);
    installed.language = InterfaceLanguage::japanese;
    bool loaded = true;
    if (language == InterfaceLanguage::english) {
        auto program = std::make_unique<QTranslator>();
        // The catalogue is built into the program (translations/CMakeLists.txt).
        if (program->load(QStringLiteral(":/i18n/zenkora_en.qm"))) {
            QCoreApplication::installTranslator(program.get());
            installed.program = std::move(program);
            installed.language = InterfaceLanguage::english;
        } else {
            loaded = false;
        }
    }
    // The layers without Qt ask through their own hook; with Japanese they need none.
    SetInterfaceTextTranslator(installed.language == InterfaceLanguage::english ? TranslationOfCatalogue : nullptr);
    if ((installed.qt = LoadQtTexts(installed.language)))
        QCoreApplication::installTranslator(installed.qt.get());
    return loaded;
}

InterfaceLanguage AfxInterfaceLanguage()
{
    return Installed().language;
}

std::string AfxTranslate(const char* context, std::string_view utf8)
{
    if (Installed().language == InterfaceLanguage::japanese || utf8.empty())
        return std::string(utf8);
    std::string translated = TranslationOfCatalogue(context, utf8);
    return translated.empty() ? std::string(utf8) : translated;
}

QString AfxTranslateQ(const char* context, std::string_view utf8)
{
    const std::string text = AfxTranslate(context, utf8);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string AfxTranslateSjis(const char* context, std::string_view utf8)
{
    return Utf8ToSjisLossy(AfxTranslate(context, utf8));
}

std::string AfxFormatSjis(const char* context, std::string_view utf8Template,
                          std::initializer_list<std::string_view> sjisArgs)
{
    // A Shift-JIS trail byte is never below 0x40, so "%" and the digits in
    // the converted template are always the characters themselves.
    const std::string pattern = AfxTranslateSjis(context, utf8Template);
    const std::string_view* args = sjisArgs.begin();
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const auto n = static_cast<std::size_t>(next - '1');
            if (n < sjisArgs.size())
                out += args[n];
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}
