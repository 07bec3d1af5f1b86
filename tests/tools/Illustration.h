// The made-up horses of the report illustration (display numbers are years;
// Dawn Mist has none) and the three-generation report of Sample Star.
#pragma once

#include <string>

inline const std::string kIllustrationCsv =
    "category,name,sire,dam,number\n"
    "0,Sample Star,Able Sire,Bright Dam,1990\n"
    "0,Able Sire,Old Lord,Calm Lady,1982\n"
    "1,Bright Dam,Old Lord,Dawn Mist,1984\n"
    "0,Old Lord,Far Away,Gold Coin,1970\n"
    "1,Calm Lady,Hill Top,Ice Maid,1975\n"
    "1,Dawn Mist,Last Call,Moon Glow,0\n"
    "0,Far Away,,,1960\n"
    "1,Gold Coin,,,1962\n"
    "0,Hill Top,,,1961\n"
    "1,Ice Maid,,,1965\n"
    "0,Last Call,,,1963\n"
    "1,Moon Glow,,,1967\n";

inline const char* const kIllustration[] = {
    "================================ Sample Star 1990 =========================03",
    "       Old Lord 1970                 Far Away 1960",
    "    Able Sire 1982                   Gold Coin 1962",
    "       Calm Lady 1975                Hill Top 1961",
    "                                     Ice Maid 1965",
    " Sample Star 1990 -----------------------------------------------------------",
    "       Old Lord 1970                 Far Away 1960",
    "    Bright Dam 1984                  Gold Coin 1962",
    "       Dawn Mist                     Last Call 1963",
    "                                     Moon Glow 1967",
    "=============================================================================",
    "                                                            By Zenkorama",
    "========================= Sample Star 1990 Cross List 0%\x88\xc8\x8f\xe3 ================",  // 以上
    "Old Lord                 1970: 50.00%:2X2",
    "Far Away                 1960: 25.00%:3X3",
    "Gold Coin                1962: 25.00%:3X3",
};

// The report as the file holds it: every line ends with CR LF.
inline std::string IllustrationReport()
{
    std::string text;
    for (const char* line : kIllustration)
        text += std::string(line) + "\r\n";
    return text;
}
