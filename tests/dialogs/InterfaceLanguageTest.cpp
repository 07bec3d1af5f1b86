// The English interface beside the Japanese one: the catalogue holds an
// English text for every text the sources mark; with Japanese chosen the
// resources' texts reach the window as the very bytes they are; and every
// dialog, in either language, fits a 1024 x 768 screen with none of its
// texts cut off and, in English, no Japanese left in it.
#include "CarrierSearchDlg.h"
#include "CoiSharesDlg.h"
#include "DatabaseCheckDlg.h"
#include "DialogFixture.h"
#include "EnvironmentDlg.h"
#include "FamilyTreeDlg.h"
#include "HelpWindow.h"
#include "HorseNameDlg.h"
#include "InterfaceLanguage.h"
#include "LinesDlg.h"
#include "MatingPlanDlg.h"
#include "OffspringListDlg.h"
#include "OffspringSearchDlg.h"
#include "PopulationDlg.h"
#include "RelationDlg.h"
#include "ShortlistDlg.h"
#include "ProfileKeys.h"
#include "ProgramResources.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Sjis.h"
#include "SjisText.h"
#include "TextEnvDlg.h"
#include "TextOutputDlg.h"
#include "TrialMatingDlg.h"
#include "WinApp.h"
#include "WinPath.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>
#include <QXmlStreamReader>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

namespace {

// Chooses a language for one test and goes back to Japanese, which the other
// tests of the program expect, when it ends.
class LanguageScope {
public:
    // A failed switch is recorded but does not stop the test, so the body still runs, in whatever
    // language is then set.
    explicit LanguageScope(InterfaceLanguage language) { EXPECT_TRUE(AfxSetInterfaceLanguage(language)); }
    // Goes back to Japanese, not to the language that was set before. Scopes therefore do not
    // nest: once an inner one ends, the rest of the outer one runs in Japanese.
    ~LanguageScope() { AfxSetInterfaceLanguage(InterfaceLanguage::japanese); }
    // A copy would run the destructor a second time and switch back to Japanese while the original
    // scope is still open.
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

// Tests each UTF-16 unit against three ranges: Japanese punctuation with hiragana and katakana,
// the common kanji, and the half-width and full-width forms. 銀 (U+9280) falls in the second and ｱ
// (U+FF71) in the third, while é (U+00E9) is in none. The ideographic space U+3000 and full-width
// Latin letters count as Japanese too. Empty text gives false.
bool HasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// --- the catalogue ---

struct CatalogueMessage {
    QString context;
    QString source;
    QString translation;
    // The reader sets this to true when a message starts and clears it if the translation carries
    // a type attribute, so the default here only serves a message built by hand.
    bool finished = false;
};

// Walks the XML as a stream and fills the list in file order. Each start tag adds to the message
// begun last, which is why source and translation are ignored until a message exists.
std::vector<CatalogueMessage> ReadCatalogue(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<CatalogueMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            // The name stands once, ahead of the messages of its context, so it is kept and given
            // to each message until the next name is read.
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Finished until the translation element says otherwise. A message without that
            // element would stay finished with an empty translation, so a caller has to look at
            // both fields.
            messages.push_back({context, {}, {}, true});
        } else if (xml.name() == u"source" && !messages.empty()) {
            // Control characters stand as <byte value="x1e"/> in the file.
            QString text;
            // The content is read token by token because readElementText would raise an error at a
            // child element. A byte element gives one character: value "x1e" loses its x, and 1e
            // read as hexadecimal is U+001E. The atEnd test ends the loop if the file breaks off
            // inside the element.
            while (!(xml.isEndElement() && xml.name() == u"source") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == u"byte")
                    text += QChar(xml.attributes().value(QStringLiteral("value")).mid(1).toUInt(nullptr, 16));
            }
            messages.back().source = text;
        } else if (xml.name() == u"translation" && !messages.empty()) {
            // Qt Linguist files mark an open entry with type="unfinished" and leave the attribute
            // out once it is done, so any type at all counts as not finished.
            messages.back().finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            messages.back().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // atEnd also becomes true at a parse error, so a malformed file simply ends the loop above.
    // This check is what keeps a half-read catalogue from passing for a complete one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber() << " of " << path.toStdString();
    return messages;
}

// The catalogue as the sources ask for it today: the committed one brought up
// to date by lupdate, in a copy, so that a text added to the sources since
// shows as a message without a translation.
std::vector<CatalogueMessage> CatalogueOfTheSources(const TempFolder& temp)
{
    // lupdate rewrites the file given after -ts, so it works on a copy and the committed catalogue
    // stays as it is. QFile::copy does not overwrite, so the folder must not already hold a file
    // of this name; both callers pass a new one.
    const QString copy = QString::fromStdString((temp.Path() / "zenkora_en.ts").string());
    QFile::copy(QStringLiteral(ZENKORA_TS_FILE), copy);
    // The options arrive as one string and are split at spaces, so a single option cannot itself
    // contain a space.
    QStringList arguments = QString(ZENKORA_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts);
    // The @ makes lupdate read the names of the sources from a list file. It is joined to the
    // macro by the preprocessor's string concatenation, so the macro has to be a string literal.
    arguments << QStringLiteral("@" ZENKORA_TRANSLATED_SOURCES) << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZENKORA_LUPDATE), arguments);
    // False both when lupdate cannot be started and when it runs longer than a minute. Neither
    // check stops the function, so the copy is read in any case and the failure shows beside the
    // results.
    EXPECT_TRUE(lupdate.waitForFinished(60000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    return ReadCatalogue(copy);
}

TEST(TranslationCatalogueTest, EveryTextOfTheSourcesHasAnEnglishTranslation)
{
    TempFolder temp;
    const std::vector<CatalogueMessage> messages = CatalogueOfTheSources(temp);
    // Without a lower bound, an empty catalogue would pass, since the loop below would have
    // nothing to check.
    ASSERT_GT(messages.size(), 100u);
    for (const CatalogueMessage& m : messages)
        EXPECT_TRUE(m.finished && !m.translation.isEmpty())
            << "no English for \"" << m.source.toStdString() << "\" in " << m.context.toStdString()
            << ": translate it in res/translations/zenkora_en.ts (cmake --build build --target update_translations)";
}

TEST(TranslationCatalogueTest, ATranslationKeepsItsPlacesAndItsShortcut)
{
    TempFolder temp;
    const std::regex place("%[1-9]");
    // Collects the places and sorts them, because a translation may put them in another order but
    // must use each as often as the source does. "%1 ... %2" and "%2 ... %1" both give {%1, %2}; a
    // dropped or doubled place makes the lists differ. The local string s is needed because the
    // regex iterators point into it.
    const auto places = [&](const QString& text) {
        const std::string s = text.toStdString();
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), place); it != std::sregex_iterator(); ++it)
            found.push_back(it->str());
        std::sort(found.begin(), found.end());
        return found;
    };
    // Takes the text from the tab to the end, tab included, so "Open\tCtrl+O" gives "\tCtrl+O".
    // Text without a tab gives an empty string, so a shortcut that only one of the two languages
    // has is noticed as well.
    const auto shortcut = [](const QString& text) {
        const qsizetype tab = text.indexOf(u'\t');
        return tab < 0 ? QString() : text.mid(tab);
    };
    for (const CatalogueMessage& m : CatalogueOfTheSources(temp)) {
        EXPECT_EQ(places(m.translation), places(m.source)) << m.source.toStdString();
        EXPECT_EQ(shortcut(m.translation), shortcut(m.source)) << m.source.toStdString();
        // Kana mnemonics and their marks are Japanese only.
        EXPECT_FALSE(m.translation.contains(QChar(0x1E)) || m.translation.contains(QChar(0x1F)))
            << m.translation.toStdString();
    }
}

// --- choosing the language ---

TEST(InterfaceLanguageTest, TheProfileDecidesElseTheLocale)
{
    struct Case {
        std::string_view profile;
        QLocale::Language locale;
        InterfaceLanguage expected;
    };
    // The rows set the profile against a locale that would give the other answer where they can.
    // "EN" under a Japanese locale must give English, which shows that case is ignored, and "ja"
    // wins over French. With nothing stored, only the Japanese locale gives Japanese; German and
    // the C locale give English.
    const Case cases[] = {
        {"", QLocale::Japanese, InterfaceLanguage::japanese},
        {"", QLocale::English, InterfaceLanguage::english},
        {"", QLocale::German, InterfaceLanguage::english},
        {"", QLocale::C, InterfaceLanguage::english},
        {"en", QLocale::Japanese, InterfaceLanguage::english},
        {"ja", QLocale::French, InterfaceLanguage::japanese},
        {"klingon", QLocale::Japanese, InterfaceLanguage::japanese},
        {"EN", QLocale::Japanese, InterfaceLanguage::english},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenLanguage(c.profile, QLocale(c.locale)), c.expected) << c.profile << " " << c.locale;
}

TEST(InterfaceLanguageTest, JapaneseHandsBackTheResourcesBytesAndEnglishTranslatesEachOfThem)
{
    const CProgramResources resources;
    // The list holds views, not copies, so the resources' text has to outlive it. Each text is
    // paired with its context, because the same text is looked up under the context it belongs to.
    std::vector<std::pair<const char*, std::string_view>> texts;
    for (const MenuPopupResource& popup : resources.Menu(IDR_MAINFRAME)) {
        texts.emplace_back(kMenuTextContext, popup.caption);
        for (const MenuItemResource& item : popup.items)
            if (item.id != ID_SEPARATOR)
                texts.emplace_back(kMenuTextContext, item.caption);
    }
    // Every id below 0xF000 is tried, and ids without a text give nullopt. A string added in that
    // range is thus covered without a change to this test.
    for (UINT id = 0; id < 0xF000; ++id)
        if (std::optional<std::string_view> text = resources.String(id))
            texts.emplace_back(kStringTableContext, *text);
    ASSERT_GT(texts.size(), 40u);
    // This loop relies on Japanese being set and so has to come before the scope below. value()
    // throws if a text has no Shift-JIS form, which fails the test as well.
    for (const auto& [context, text] : texts) {
        EXPECT_EQ(AfxTranslate(context, text), text);
        // The string table reaches the window in Shift-JIS, as it always has.
        EXPECT_EQ(AfxTranslateSjis(context, text), Utf8ToSjis(text).value());
    }
    LanguageScope english(InterfaceLanguage::english);
    for (const auto& [context, text] : texts) {
        const QString shown = AfxTranslateQ(context, text);
        EXPECT_FALSE(HasJapanese(shown)) << std::string(text) << " -> " << shown.toStdString();
        // What the menu shows: its mnemonic and its shortcut in their places.
        EXPECT_EQ(CaptionToQt(AfxTranslate(context, text)).shortcut, CaptionToQt(text).shortcut);
    }
}

TEST(InterfaceLanguageTest, ASentenceTakesItsPartsWhereTheLanguagePutsThem)
{
    // The sentence is given in UTF-8 as it stands in the sources, whereas the parts go in, and the
    // result comes out, in Shift-JIS.
    const std::string name = Sjis("銀河号");
    EXPECT_EQ(AfxFormatSjis("CPedigreeView", "%1 にトピックを移動します。", {name}),
              name + Sjis(" にトピックを移動します。"));
    LanguageScope english(InterfaceLanguage::english);
    // The name moves from the front of the sentence to its end. Parts are matched by number and
    // not by order of appearance, as the next check shows: "a.csv" is part 1 but comes last in
    // English.
    EXPECT_EQ(AfxFormatSjis("CPedigreeView", "%1 にトピックを移動します。", {name}), "Move the topic to " + name + ".");
    // Each place once, and a place without a part is left empty.
    EXPECT_EQ(AfxFormatSjis("CPedigreeView", "%1 に %2 頭を書き出しました。", {"a.csv", "12"}),
              "12 horses were written to a.csv.");
    // Only part 1 is given, so the place of the count is empty and the space after it remains at
    // the front. The file name does not move up into the free place.
    EXPECT_EQ(AfxFormatSjis("CPedigreeView", "%1 に %2 頭を書き出しました。", {"a.csv"}), " horses were written to a.csv.");
}

TEST(InterfaceLanguageTest, EnglishOpensTheEnglishHelpAndTheJapaneseOneWhereThereIsNone)
{
    QTemporaryDir folder;
    const std::filesystem::path bin = std::filesystem::path(folder.path().toStdString()) / "bin";
    const std::filesystem::path share = bin.parent_path() / "share" / "zenkora";
    for (const auto& dir : {bin / "en", share / "en"})
        std::filesystem::create_directories(dir);
    // The title is all that matters in these pages: it becomes the help window's title, by which
    // the test tells which file was opened.
    const auto write = [](const std::filesystem::path& file, const char* title) {
        std::ofstream(file) << "<html><head><title>" << title << "</title></head></html>";
    };
    write(bin / "ZENKORA.HLP", "目次");
    write(bin / "en" / "ZENKORA.HLP", "Contents");
    write(share / "en" / "ZENKORA.HLP", "installed contents");
    CWinApp& app = *AfxGetApp();
    // The application object is shared with the other tests, so its two paths are swapped here and
    // put back at the end. Checks in between should be EXPECT and not ASSERT, because an early
    // return would leave the paths pointing into a deleted folder. The name is given as
    // zenkora.HLP while the file on disk is ZENKORA.HLP, so the lookup must also cope with the
    // different case.
    const auto helpPath = std::exchange(app.m_strHelpFilePath, bin / "zenkora.HLP");
    const auto dataFolder = std::exchange(app.m_installedDataFolder, share);
    // Asks for the index anew each time, so the file is looked up again after one has been
    // removed. Without a help window the title is empty and matches none of the expected ones.
    const auto shownTitle = [&] {
        app.WinHelp(0, HELP_INDEX);
        return app.GetHelpWindow() != nullptr ? app.GetHelpWindow()->windowTitle() : QString();
    };
    EXPECT_EQ(shownTitle(), QStringLiteral("目次"));
    {
        // The candidates are removed one by one to show their order: the en folder beside the
        // program, then the en folder of the installed data, and last the Japanese file.
        LanguageScope english(InterfaceLanguage::english);
        EXPECT_EQ(shownTitle(), QStringLiteral("Contents"));
        std::filesystem::remove(bin / "en" / "ZENKORA.HLP");
        EXPECT_EQ(shownTitle(), QStringLiteral("installed contents"));
        std::filesystem::remove(share / "en" / "ZENKORA.HLP");
        EXPECT_EQ(shownTitle(), QStringLiteral("目次"));
    }
    // Help is told to quit while the test's folder still exists and before the real paths return.
    app.WinHelp(0, HELP_QUIT);
    app.m_strHelpFilePath = helpPath;
    app.m_installedDataFolder = dataFolder;
}

TEST_F(DialogTest, AReportIsTheSameBytesInEitherLanguage)
{
    m_profile.WriteInt(kEnvironSection, kCoiKey, 1);  // with the coefficient's line
    // Category 2 and Category::active have to name the same category, since the offset found for
    // the one is used in the other.
    const HorseRef horse = HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(OffsetOf(2, "swift arrow")));
    // Writes the report in the given language, reads its bytes and deletes the file, so the second
    // run cannot read what the first one left. The language goes back to Japanese when the lambda
    // returns.
    const auto reportIn = [&](InterfaceLanguage language) {
        LanguageScope chosen(language);
        const std::string path = m_doc->WriteReportFor(Topic(horse));
        EXPECT_FALSE(path.empty());
        const std::string bytes = ReadBytes(MapWindowsPath(path));
        std::filesystem::remove(MapWindowsPath(path));
        return bytes;
    };
    const std::string japanese = reportIn(InterfaceLanguage::japanese);
    // Makes sure the report contains Japanese text that a translation could have changed;
    // otherwise equal bytes would prove little.
    ASSERT_NE(japanese.find(Sjis("近交係数")), std::string::npos);
    EXPECT_EQ(reportIn(InterfaceLanguage::english), japanese);
}

// The English help keeps up with the English menus as the Japanese one does
// with the Japanese: every command by its English caption, every key.
TEST(InterfaceLanguageTest, TheEnglishHelpNamesEveryMenuCommandAndEveryKey)
{
    std::ifstream file(ZENKORA_ENGLISH_HELP_FILE);
    ASSERT_TRUE(file) << ZENKORA_ENGLISH_HELP_FILE;
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function called help.
    const std::string help((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LanguageScope english(InterfaceLanguage::english);
    const CProgramResources resources;
    for (const MenuPopupResource& popup : resources.Menu(IDR_MAINFRAME)) {
        for (const MenuItemResource& item : popup.items) {
            if (item.id == ID_SEPARATOR)
                continue;
            const QtCaption caption = CaptionToQt(AfxTranslate(kMenuTextContext, item.caption));
            // Brings the caption to the form used in the help: "&Open..." becomes "Open" and is
            // searched for as "[Open". The closing bracket is left out of the search, so more text
            // may follow the name.
            QString name = caption.text;
            name.remove(u'&');
            if (name.endsWith(QStringLiteral("...")))
                name.chop(3);
            EXPECT_NE(help.find("[" + name.toStdString()), std::string::npos) << name.toStdString();
            if (!caption.shortcut.isEmpty()) {
                // The key must fill a table cell on its own; a mention in running text does not
                // count.
                EXPECT_NE(help.find("<td>" + caption.shortcut.toStdString() + "</td>"), std::string::npos)
                    << caption.shortcut.toStdString();
            }
        }
    }
}

// A saved list's headers are in the interface's language; its title row and
// the file itself are the same in either (the carriers' CSV in Japanese is
// held by CarrierSearchDlgTest).
TEST_F(DialogTest, ASavedListHasEnglishColumnHeadersInTheEnglishInterface)
{
    LanguageScope english(InterfaceLanguage::english);
    const fs::path file = m_temp.Path() / "carriers.csv";
    // Plays the user in Qt's own file dialog, which opens when the save button below is clicked.
    // The cast to a reference throws if some other dialog appears, so a wrong one cannot go
    // unnoticed.
    m_script.ExpectSystem([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(file.string()));
        return QDialog::Accepted;
    });
    m_script.Expect(IDD_CARRIERS, [&](CDialog& dlg) {
        Click(dlg, IDC_CARRIER_SAVE);
        return IDCANCEL;
    });
    CCarrierSearchDlg dlg(m_doc.get(),
                          HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(OffsetOf(0, "old lord"))));
    dlg.DoModal();
    EXPECT_TRUE(m_script.AllOpened());
    const std::string csv = ReadBytes(file);
    // Compares the first line only, up to the CR LF, with the UTF-8 byte order mark in front. The
    // escape \xBF ends at the N because N is no hexadecimal digit; a header starting with A to F
    // would be swallowed by it.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "\xEF\xBB\xBFName,Kind,Pattern,Blood %,F 5");
    EXPECT_NE(csv.find(",Broodmare,"), std::string::npos) << csv;
}

// --- the dialogs on a 1024 x 768 screen ---

// The width a control needs for its text: what Qt asks for a label, a check
// box or a radio button; the text and a little bevel for a push button,
// whose own size hint asks for a standard width whatever its text.
int NeededWidth(const QWidget& widget, const QString& text)
{
    // The hint of these controls covers more than the bare text, such as the box of a check box.
    // It is worked out from the widget's own text, so the text passed in must be that same one.
    if (qobject_cast<const QPushButton*>(&widget) == nullptr)
        return widget.sizeHint().width();
    QString shown = text;
    shown.remove(u'&');
    return widget.fontMetrics().horizontalAdvance(shown) + widget.fontMetrics().averageCharWidth();
}

// Each text of the dialog that its control cuts off, and each Japanese text
// left in an English dialog.
std::vector<std::string> Faults(QWidget& dialog, InterfaceLanguage language)
{
    std::vector<std::string> faults;
    // Looks at one control with a single line of text. Empty texts and controls hidden within the
    // dialog are skipped, and one control can add several faults.
    const auto check = [&](const QWidget& widget, const QString& text, int room) {
        if (text.isEmpty() || !widget.isVisibleTo(&dialog))
            return;
        if (language == InterfaceLanguage::english && HasJapanese(text))
            faults.push_back("Japanese: " + text.toStdString());
        const int needed = NeededWidth(widget, text);
        // A size hint holds a pixel or two of the focus frame beside the text.
        if (needed > room + 2)
            faults.push_back("cut off: \"" + text.toStdString() + "\" needs " + std::to_string(needed) +
                             " px, has " + std::to_string(room));
        // A control that took room from another lies under it.
        const QRect shown(widget.pos(), QSize(std::min(needed, widget.width()), widget.height()));
        for (const QWidget* other : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != &widget && other->isVisibleTo(&dialog) && qobject_cast<const QGroupBox*>(other) == nullptr &&
                shown.intersects(other->geometry()))
                faults.push_back("covered: \"" + text.toStdString() + "\"");
        }
    };
    if (language == InterfaceLanguage::english && HasJapanese(dialog.windowTitle()))
        faults.push_back("Japanese title: " + dialog.windowTitle().toStdString());
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // A wrapping label has no single line to measure, so the height its text needs at the
        // present width is compared with the height it has. The language check here applies to
        // hidden labels too.
        if (label->wordWrap()) {
            if (label->isVisibleTo(&dialog) && label->heightForWidth(label->width()) > label->height())
                faults.push_back("cut off below: \"" + label->text().toStdString() + "\"");
            if (language == InterfaceLanguage::english && HasJapanese(label->text()))
                faults.push_back("Japanese: " + label->text().toStdString());
            continue;
        }
        check(*label, label->text(), label->width());
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        check(*button, button->text(), button->width());
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->title().isEmpty() && group->fontMetrics().horizontalAdvance(group->title()) + 8 > group->width())
            faults.push_back("cut off: group \"" + group->title().toStdString() + "\"");
    for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        // A header may have no model yet; the loop condition then skips it. Captions are checked
        // for their language only.
        const QAbstractItemModel* model = header->model();
        for (int section = 0; model != nullptr && section < model->columnCount(); ++section) {
            const QString caption = model->headerData(section, Qt::Horizontal).toString();
            if (language == InterfaceLanguage::english && HasJapanese(caption))
                faults.push_back("Japanese column: " + caption.toStdString());
        }
    }
    // frameGeometry includes the title bar and borders, which take up room on the screen as well.
    if (dialog.frameGeometry().width() > 1024 || dialog.frameGeometry().height() > 768)
        faults.push_back("larger than 1024 x 768: " + std::to_string(dialog.frameGeometry().width()) + " x " +
                         std::to_string(dialog.frameGeometry().height()));
    return faults;
}

class DialogLayoutTest : public DialogTest, public ::testing::WithParamInterface<InterfaceLanguage> {};

TEST_P(DialogLayoutTest, EveryDialogFitsTheScreenWithNoTextCutOff)
{
    // Set before the pedigree is shown and before any dialog is built, so that texts fetched in a
    // constructor are in the tested language too.
    LanguageScope language(GetParam());
    ShowPedigree(0, "deep river");
    const HorseRef topic = HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(OffsetOf(0, "deep river")));
    // Holds functions instead of dialogs, so each dialog is built just before it is shown and
    // destroyed before the next. The id must be the one the dialog opens with, as the script
    // expects it. A new dialog is only covered once it has a row here.
    const std::vector<std::pair<UINT, std::function<std::unique_ptr<CDialog>()>>> dialogs = {
        {IDD_HORSE_NAME, [&] { return std::make_unique<CHorseNameDlg>(m_doc.get()); }},
        {IDD_TEXT_OUTPUT, [&] { return std::make_unique<CTextOutputDlg>(Sjis("deep river"), m_doc.get(), Topic(topic)); }},
        {IDD_TEXT_ENVIRONMENT, [&] { return std::make_unique<CTextEnvDlg>(m_profile); }},
        {IDD_ENVIRONMENT, [&] { return std::make_unique<CEnvironmentDlg>(m_doc.get()); }},
        {IDD_OFFSPRING_SEARCH, [&] { return std::make_unique<COffspringSearchDlg>(m_profile, Sjis("deep river")); }},
        {IDD_OFFSPRING_LIST, [&] { return std::make_unique<COffspringListDlg>(m_doc.get()); }},
        {IDD_TRIAL_MATING, [&] { return std::make_unique<CTrialMatingDlg>(m_doc.get()); }},
        {IDD_LINES, [&] { return std::make_unique<CLinesDlg>(m_doc.get()); }},
        {IDD_FAMILY_TREE,
         [&] { return std::make_unique<CFamilyTreeDlg>(m_doc.get(), topic, FamilyKind::sireLine); }},
        {IDD_MATING_PLAN, [&] { return std::make_unique<CMatingPlanDlg>(m_doc.get()); }},
        {IDD_CARRIERS, [&] { return std::make_unique<CCarrierSearchDlg>(m_doc.get(), topic); }},
        {IDD_COI_SHARES, [&] { return std::make_unique<CCoiSharesDlg>(m_doc.get()); }},
        {IDD_DATABASE_CHECK, [&] { return std::make_unique<CDatabaseCheckDlg>(m_doc->Database()); }},
        {IDD_POPULATION, [&] { return std::make_unique<CPopulationDlg>(m_doc.get()); }},
        {IDD_RELATION, [&] { return std::make_unique<CRelationDlg>(m_doc.get(), topic, std::nullopt); }},
        {IDD_SHORTLIST, [&] { return std::make_unique<CShortlistDlg>(m_doc.get(), Category::stallion); }},
    };
    for (const auto& [id, make] : dialogs) {
        std::unique_ptr<CDialog> dlg = make();
        // The id is copied by name because C++17 does not let a lambda capture a structured
        // binding directly.
        m_script.Expect(id, [&, id = id](CDialog& shown) {
            QWidget* widget = shown.GetSafeHwnd();
            // The widget is shown before measuring, since Qt brings sizes and layout up to date at
            // that point.
            widget->show();
            // ADD_FAILURE does not stop the test, so one run lists the faults of all the dialogs.
            for (const std::string& fault : Faults(*widget, GetParam()))
                ADD_FAILURE() << "dialog " << id << ": " << fault;
            return IDCANCEL;
        });
        dlg->DoModal();
    }
    EXPECT_TRUE(m_script.AllOpened());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogLayoutTest,
                         ::testing::Values(InterfaceLanguage::japanese, InterfaceLanguage::english),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. They replace the plain index, so a failure tells which
                             // language it belongs to.
                             return info.param == InterfaceLanguage::english ? std::string("English")
                                                                             : std::string("Japanese");
                         });

TEST_F(DialogTest, EnvironmentKeepsAChangedLanguageAndSaysItAppliesAtTheNextStart)
{
    // Stored beforehand so that the button checked at first does not depend on the locale of the
    // machine running the test.
    m_profile.WriteString(kEnvironSection, kLanguageKey, "ja");
    CEnvironmentDlg dlg(m_doc.get());
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& shown) {
        EXPECT_TRUE(IsChecked(shown, IDC_LANGUAGE_JAPANESE));
        Click(shown, IDC_LANGUAGE_ENGLISH);
        Click(shown, IDOK);
        // Counts only if the dialog is still open. OK has already ended it here, which is why
        // DoModal returns IDOK below.
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_profile.GetString(kEnvironSection, kLanguageKey, ""), "en");
    // ASSERT, because the next line reads the first box and must not run on an empty list.
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(m_script.boxes[0].text, Sjis("次回の起動から英語で表示します。"));
    // The interface itself changes at the next start only.
    EXPECT_EQ(AfxInterfaceLanguage(), InterfaceLanguage::japanese);

    // Left as it is, nothing is written and nothing said.
    CEnvironmentDlg again(m_doc.get());
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& shown) {
        EXPECT_TRUE(IsChecked(shown, IDC_LANGUAGE_ENGLISH));
        Click(shown, IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    // The list keeps the boxes of both rounds, so a count still at one means that the second round
    // added none.
    EXPECT_EQ(m_script.boxes.size(), 1u);
}

}  // namespace
