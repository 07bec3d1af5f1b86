// The texts that the layers without Qt put before the user (the document's
// message boxes), in the interface's language: the window layer installs the
// translation of the chosen language (InterfaceLanguage.h); without one, and
// with Japanese, each text is its own Shift-JIS bytes. Reports and files
// never take their texts from here.
#pragma once

#include <string>
#include <string_view>

// Marks a fixed text for the catalogue where it is defined, as
// QT_TRANSLATE_NOOP does in the layers with Qt; it is the text itself.
#define INTERFACE_TEXT_NOOP(context, text) text

// Translates utf8 of context to UTF-8; empty when there is no translation.
using InterfaceTextTranslator = std::string (*)(const char* context, std::string_view utf8);
void SetInterfaceTextTranslator(InterfaceTextTranslator translator);

// utf8 (a fixed text of the sources, marked for the catalogue by this call)
// in the interface's language, in UTF-8 and in Shift-JIS.
std::string InterfaceText(const char* context, std::string_view utf8);
std::string InterfaceTextSjis(const char* context, std::string_view utf8);
