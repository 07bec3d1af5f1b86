/*
 * Carries text between Shift-JIS and Qt by way of UTF-8, and splits a stored caption into a Qt
 * label and its shortcut.
 */
#include "SjisText.h"

#include "ShiftJis.h"

QString SjisToQString(std::string_view sjis)
{
    return QString::fromStdString(SjisToUtf8(sjis));
}

std::optional<std::string> QStringToSjis(const QString& text)
{
    return Utf8ToSjis(text.toStdString());
}

std::string QStringToSjisLossy(const QString& text)
{
    if (auto whole = QStringToSjis(text))
        return *whole;
    std::string out;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character, so one without a Shift-JIS form gives one
        // "?" and not two.
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        auto one = QStringToSjis(text.mid(i, n));
        out += one ? *one : std::string("?");
        i += n;
    }
    return out;
}

QtCaption CaptionToQt(std::string_view utf8Caption)
{
    QString caption = QString::fromUtf8(utf8Caption.data(), static_cast<qsizetype>(utf8Caption.size()));
    QtCaption result;
    // The shortcut is cut off first, so the loop sees the label alone: "(", 0x1E, K, 0x1F, kana,
    // ")", tab, "Ctrl+K" ends as "(&K)" and "Ctrl+K".
    if (qsizetype tab = caption.indexOf(u'\t'); tab >= 0) {
        result.shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption.at(i);
        if (c == QChar(0x1E)) {
            result.text += u'&';
        } else if (c == QChar(0x1F)) {
            ++i;  // the kana key: Qt has no kana mnemonics
        } else {
            result.text += c;
        }
    }
    return result;
}
