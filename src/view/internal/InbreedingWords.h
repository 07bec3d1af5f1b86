// The document's line of the coefficient ("近交係数 5代 1.76% / 30代 9.35%",
// Shift-JIS) in the interface's language, for the status pane and the printed
// page. The document keeps its Japanese words: the report writes them.
#pragma once

#include "InterfaceLanguage.h"
#include "ShiftJis.h"

#include <string>
#include <string_view>

inline std::string InbreedingLineShown(const std::string& sjisLine)
{
    if (AfxInterfaceLanguage() == InterfaceLanguage::japanese)
        return sjisLine;
    // The longer words first: 全代 holds 代.
    static constexpr std::string_view kWords[] = {
        QT_TRANSLATE_NOOP("CPedigreeView", "近交係数"),
        QT_TRANSLATE_NOOP("CPedigreeView", "全代"),
        QT_TRANSLATE_NOOP("CPedigreeView", "計算中"),
        QT_TRANSLATE_NOOP("CPedigreeView", "代"),
    };
    std::string line = SjisToUtf8(sjisLine);
    for (std::string_view word : kWords) {
        const std::string shown = AfxTranslate("CPedigreeView", word);
        for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + shown.size()))
            line.replace(at, word.size(), shown);
    }
    return Utf8ToSjisLossy(line);
}
