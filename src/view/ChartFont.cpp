/*
 * Creates and frees the font the chart draws with, and decides from one or two bytes of a
 * Shift-JIS name whether it needs the Japanese one.
 */
#include "ChartFont.h"

CChartFont::CChartFont(int height, std::string faceName, BYTE charSet)
{
    CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, faceName);
}

CChartFont::~CChartFont()
{
    DeleteObject();
}

bool IsJapaneseName(std::string_view name)
{
    if (name.empty())
        return false;
    const auto first = static_cast<unsigned char>(name.front());
    if (first >= 0xB1 && first <= 0xDD)
        return true;
    if (name.size() < 2)
        return false;
    // For "A1" this is 0x41, printable, so Latin.
    const auto beforeLast = static_cast<unsigned char>(name[name.size() - 2]);
    return beforeLast < 0x20 || beforeLast > 0x7E;
}
