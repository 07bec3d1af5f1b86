#include "ChartFont.h"

#include "DeviceContext.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

CChartFont::CChartFont(int height, std::string faceName, BYTE charSet, int width)
{
    CreateFont(height, width, 0, 0, FW_NORMAL, 0, 0, 0, charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, faceName);
}

CChartFont::~CChartFont()
{
    DeleteObject();
}

std::unique_ptr<CChartFont> CondensedToFit(CDC* pDC, const CFont& selected, std::string_view sjisText, int room)
{
    // A last glyph may reach a little past its advance: 2 % are kept free.
    const int natural = pDC->GetTextExtent(sjisText).cx;
    const int target = room - room / 50;
    if (target <= 0 || natural <= target)
        return nullptr;
    // The face's own average width in logical units, from the device's
    // metrics and the mapping of the room across.
    const double averagePixels = QFontMetricsF(pDC->CurrentQtFont()).averageCharWidth();
    const int roomPixels = pDC->LPtoDeviceRect(CRect(0, 0, room, 1)).Width();
    if (averagePixels <= 0 || roomPixels <= 0)
        return nullptr;
    const double averageLogical = averagePixels * room / roomPixels;
    // A little under the exact ratio: widths are whole units and glyph
    // advances round on the device.
    const double stretch = std::max(kMinNameStretch, 0.98 * target / natural);
    const LogicalFont& font = selected.GetLogFont();
    const int width = std::max(1, static_cast<int>(std::lround(averageLogical * stretch)));
    return std::make_unique<CChartFont>(font.height, font.faceName, font.charSet, width);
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
    const auto beforeLast = static_cast<unsigned char>(name[name.size() - 2]);
    return beforeLast < 0x20 || beforeLast > 0x7E;
}
