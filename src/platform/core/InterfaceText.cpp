/*
 * Looks texts up through one translator shared by the whole process, and falls back to the source
 * text when none is set or it returns an empty string.
 */
#include "InterfaceText.h"

#include "ShiftJis.h"

#include <atomic>

namespace {

std::atomic<InterfaceTextTranslator> g_translator{nullptr};

}  // namespace

void SetInterfaceTextTranslator(InterfaceTextTranslator translator)
{
    g_translator.store(translator);
}

std::string InterfaceText(const char* context, std::string_view utf8)
{
    // Loaded once, so the pointer tested is the pointer called, even if another thread replaces it
    // meanwhile.
    if (const InterfaceTextTranslator translator = g_translator.load()) {
        std::string translated = translator(context, utf8);
        if (!translated.empty())
            return translated;
    }
    return std::string(utf8);
}

std::string InterfaceTextSjis(const char* context, std::string_view utf8)
{
    return Utf8ToSjisLossy(InterfaceText(context, utf8));
}
