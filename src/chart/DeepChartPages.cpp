#include "DeepChartPages.h"

#include "ChartFont.h"
#include "DeepChartPainter.h"
#include "DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace deep_chart;

namespace {

constexpr int kTitlePoints = 14;

int Dots(double millimetres, int dpi)
{
    return std::max(1, static_cast<int>(std::lround(millimetres * dpi / 25.4)));
}

// Where the chart goes on every page: its band below the title line, the
// height of the whole chart and how far each page moves down it.
struct Tiling {
    int top;
    int band;
    int chartHeight;
    int advance;
    int pages;
};

Tiling TilingOf(const CDeepChartPainter& painter, const CRect& area, int dpi)
{
    Tiling tiling{};
    const int titleHeight = std::max(1, kTitlePoints * dpi / 72);
    tiling.top = area.top + titleHeight * 3 / 2;
    tiling.band = std::max(1, area.bottom - tiling.top);
    const double logicalHeight = Height(std::max(painter.Generations(), kMinGenerations));
    const double boxOnOnePage = tiling.band * chart::kTextHeight / logicalHeight;
    const int minBox = Dots(kMinBoxMillimetres, dpi);
    if (boxOnOnePage >= minBox) {
        tiling.chartHeight = tiling.band;
        tiling.advance = tiling.band;
        tiling.pages = 1;
        return tiling;
    }
    tiling.chartHeight = static_cast<int>(std::ceil(minBox * logicalHeight / chart::kTextHeight));
    const int overlap = std::min(Dots(kOverlapMillimetres, dpi), tiling.band / 4);
    tiling.advance = std::max(1, tiling.band - overlap);
    tiling.pages = 1 + std::max(0, (tiling.chartHeight - tiling.band + tiling.advance - 1) / tiling.advance);
    return tiling;
}

}  // namespace

int DeepChartPageCount(const CDeepChartPainter& painter, const CRect& area, int dpi)
{
    return TilingOf(painter, area, dpi).pages;
}

void DrawDeepChartPage(CDC* pDC, const CRect& area, const CDeepChartPainter& painter, std::string_view sjisTitle,
                       int page)
{
    const int dpi = pDC->GetDevice() != nullptr ? pDC->GetDevice()->logicalDpiY() : 96;
    const Tiling tiling = TilingOf(painter, area, dpi);
    const int bandTop = page * tiling.advance;  // in the chart, from its top
    const int bandBottom = std::min(tiling.chartHeight, bandTop + tiling.band);

    // The chart first, only the boxes of this page's band; what reaches above
    // it is covered by the title's white strip.
    const CRect chartArea(area.left, tiling.top - bandTop, area.right, tiling.top - bandTop + tiling.chartHeight);
    painter.MapOnto(pDC, chartArea);
    painter.DrawVisible(pDC, CRect(area.left, tiling.top, area.right, tiling.top + (bandBottom - bandTop)));

    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    // The margins around the printable area take paint too (a PDF keeps it):
    // the strips are filled well past the area's edges.
    CBrush white(chart::kWhite);
    const int wide = area.Width() + area.Height();
    const CRect header(area.left - wide, area.top - wide, area.right + wide, tiling.top);
    pDC->FillRect(&header, &white);
    const CRect footer(area.left - wide, tiling.top + (bandBottom - bandTop), area.right + wide, area.bottom + wide);
    pDC->FillRect(&footer, &white);
    {
        const ChartOptions& options = painter.Options();
        const bool japanese = IsJapaneseName(painter.SlotName(0));
        CChartFont font(std::max(1, kTitlePoints * dpi / 72), japanese ? options.japaneseFace : options.latinFace,
                        japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET);
        CFont* old = pDC->SelectObject(&font);
        pDC->SetBkMode(TRANSPARENT);
        std::string title(sjisTitle);
        if (tiling.pages > 1)
            title += "    " + std::to_string(page + 1) + "/" + std::to_string(tiling.pages);
        pDC->TextOut(area.left, area.top, title);
        pDC->SetBkMode(OPAQUE);
        pDC->SelectObject(old);
    }

    CPen framePen(PS_SOLID, 1, chart::kBlack);
    CPen* oldPen = pDC->SelectObject(&framePen);
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    const CRect frame(area.left, tiling.top, area.right, tiling.top + (bandBottom - bandTop));
    pDC->Rectangle(frame);
    // Overlap marks: where the page before ended and where the next begins,
    // a tick out of each side of the frame.
    const int tick = Dots(4, dpi);
    auto mark = [&](int y) {
        pDC->MoveTo(area.left, y);
        pDC->LineTo(area.left + tick, y);
        pDC->MoveTo(area.right - tick, y);
        pDC->LineTo(area.right, y);
    };
    if (page > 0)
        mark(tiling.top + (tiling.band - tiling.advance));
    if (page + 1 < tiling.pages)
        mark(tiling.top + tiling.advance);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}
