// The two profile sections whose keys the dialogs read and write.
#pragma once

#include <string_view>

inline constexpr std::string_view kEnvironSection = "Environ.";
inline constexpr std::string_view kWindowInfoSection = "Window Info.";
