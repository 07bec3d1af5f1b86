// The language of the interface: Japanese, the texts as the program has always
// shown them, or English, from the translation catalogue built into the
// program. Every text a user reads passes through AfxTranslate with the
// context its source was marked with (QT_TRANSLATE_NOOP); with Japanese chosen
// it comes back as the very bytes it went in as. Reports, the profile and the
// files the program writes never pass through here.
#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class QLocale;

enum class InterfaceLanguage { japanese, english };

// The contexts of the layer's own texts: the menu captions, the string table
// (status-bar prompts, titles, framework messages) and the dialog templates.
inline constexpr const char* kMenuTextContext = "Menu";
inline constexpr const char* kStringTableContext = "StringTable";
inline constexpr const char* kDialogTextContext = "Dialog";

// The value kept in the profile: "ja" or "en".
std::string_view LanguageCode(InterfaceLanguage language);
std::optional<InterfaceLanguage> LanguageOfCode(std::string_view code);
// Japanese for a Japanese locale, English for any other.
InterfaceLanguage LanguageOfLocale(const QLocale& locale);
// The language a start takes: the profile's value when it names one, else
// the locale's (empty or an unknown value in the profile counts as none).
InterfaceLanguage ChosenLanguage(std::string_view profileValue, const QLocale& locale);

// Installs the program's and Qt's own translations for language in place of
// those installed before; Japanese installs Qt's Japanese texts only. Returns
// false when the program's catalogue could not be loaded (the interface then
// stays Japanese).
bool AfxSetInterfaceLanguage(InterfaceLanguage language);
InterfaceLanguage AfxInterfaceLanguage();

// utf8 in the chosen language, in UTF-8: with Japanese, or without a
// translation, exactly utf8.
std::string AfxTranslate(const char* context, std::string_view utf8);
QString AfxTranslateQ(const char* context, std::string_view utf8);
// The same in Shift-JIS, for the texts that travel as the program's strings
// (message boxes, window texts); a character with no Shift-JIS form becomes "?".
std::string AfxTranslateSjis(const char* context, std::string_view utf8);
// A sentence with places for other texts: utf8Template in the chosen
// language and in Shift-JIS, with %1 to %9 replaced by sjisArgs in order, so
// that each language puts them where its word order wants them.
std::string AfxFormatSjis(const char* context, std::string_view utf8Template,
                          std::initializer_list<std::string_view> sjisArgs);
