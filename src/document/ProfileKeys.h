// The program's profile (ZENKORA.INI): its sections, the keys of "Environ."
// with their defaults, and the checks of their values. The document, the
// dialogs, the view, the frame and the tool read and write these.
#pragma once

#include <string_view>

inline constexpr std::string_view kEnvironSection = "Environ.";
inline constexpr std::string_view kWindowInfoSection = "Window Info.";

// "Environ.": the folders, in the form the user types them.
inline constexpr std::string_view kDataDirKey = "Dir";
inline constexpr std::string_view kDefaultDataDir = ".\\dat";
inline constexpr std::string_view kTextDirKey = "TxtDir";
inline constexpr std::string_view kDefaultTextDir = ".\\text";

// The report: depth 0..4 (3 to 7 generations), the append file, append mode (1 = on).
inline constexpr std::string_view kDataModeKey = "DataMode";
inline constexpr int kDefaultDataMode = 2;  // five generations
inline constexpr std::string_view kFileNameKey = "FileName";
inline constexpr std::string_view kDefaultFileName = "ped.txt";
inline constexpr std::string_view kAppendKey = "Append";
// The report ends with the topic's coefficient of inbreeding (1 = on).
inline constexpr std::string_view kCoiKey = "COI";

// The files the offspring search scans: 4 active horses + 2 broodmares + 1 stallions.
inline constexpr std::string_view kJrModeKey = "JrMode";
inline constexpr int kDefaultJrMode = 4;

// The interface's language, "ja" or "en"; without it the locale decides.
inline constexpr std::string_view kLanguageKey = "Language";

// The chart's two faces.
inline constexpr std::string_view kEngFontKey = "EngFont";
inline constexpr std::string_view kJpnFontKey = "JpnFont";

// "Window Info.": the category the horse-name dialog last used.
inline constexpr std::string_view kCategoryKey = "Code";
// The stallion and the broodmare of the last trial mating, as stored names.
inline constexpr std::string_view kMatingSireKey = "MatingSire";
inline constexpr std::string_view kMatingDamKey = "MatingDam";

// The deep chart's window: its place and size when not maximised as
// "left,top,width,height", and 1 when it was maximised.
inline constexpr std::string_view kDeepChartPlaceKey = "DeepChartPlace";
inline constexpr std::string_view kDeepChartMaximizedKey = "DeepChartMaximized";

// A "DataMode" outside 0..4 counts as the default.
constexpr int CheckedDataMode(int dataMode)
{
    return dataMode >= 0 && dataMode <= 4 ? dataMode : kDefaultDataMode;
}
