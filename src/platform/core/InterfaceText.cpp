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

std::string InterfaceTextSjis(const char* context, std::string_view utf8)
{
    if (const InterfaceTextTranslator translator = g_translator.load()) {
        const std::string translated = translator(context, utf8);
        if (!translated.empty())
            return Utf8ToSjisLossy(translated);
    }
    return Utf8ToSjisLossy(utf8);
}
