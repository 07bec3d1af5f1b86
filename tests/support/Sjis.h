// The Shift-JIS bytes of a text the test writes readably in UTF-8.
#pragma once

#include "ShiftJis.h"

#include <stdexcept>
#include <string>
#include <string_view>

inline std::string Sjis(std::string_view utf8)
{
    std::optional<std::string> sjis = Utf8ToSjis(utf8);
    if (!sjis)
        throw std::invalid_argument("no Shift-JIS form: " + std::string(utf8));
    return *sjis;
}
