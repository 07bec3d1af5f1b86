// The framework's own messages (UTF-8), found when the program's string table
// has no entry of that ID. "%1" stands for the one argument some of them take.
#pragma once

#include "GuiTypes.h"

#include <optional>
#include <string_view>

std::optional<std::string_view> FrameworkString(UINT id);
