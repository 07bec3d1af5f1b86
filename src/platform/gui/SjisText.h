// Conversions between the system's Shift-JIS strings and Qt's text, and the
// caption form of menus and buttons. Used only where text meets a widget.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Shift-JIS bytes to a QString (invalid bytes show as U+FFFD).
QString SjisToQString(std::string_view sjis);

// A QString to Shift-JIS; nullopt when a character has no Shift-JIS form.
std::optional<std::string> QStringToSjis(const QString& text);

// A QString to Shift-JIS, each character without a Shift-JIS form replaced by
// "?": for texts that must reach the user whatever they hold (file names).
std::string QStringToSjisLossy(const QString& text);

// A caption as stored ("血統オープン(\x1EK\x1Fｹ)\tCtrl+K", "設定(\x1EE)") to what
// Qt shows: the letter after 0x1E becomes the "&" mnemonic, the kana key after
// 0x1F goes, and the text after a tab is cut off (the shortcut has its own
// column). A caption already written with "&" stays as it is.
struct QtCaption {
    QString text;
    QString shortcut;  // what followed the tab, empty for none
};
QtCaption CaptionToQt(std::string_view utf8Caption);
