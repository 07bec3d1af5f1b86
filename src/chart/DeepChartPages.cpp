#include "DeepChartPages.h"

#include "ChartFont.h"
#include "DeepChartPainter.h"
#include "DeviceContext.h"
#include "PedigreeDoc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace deep_chart;

namespace {

constexpr int kTitlePoints = 14;
constexpr int kLegendPoints = 9;
// The legend's strip at the right of every page, when the chart has repeats.
constexpr double kLegendShare = 0.26;

int LegendWidth(const CDeepChartPainter& painter, const CRect& area)
{
    return painter.Chart().repeats.ancestors.empty() ? 0 : static_cast<int>(area.Width() * kLegendShare);
}

// The repeated ancestors in their colours, as the window's legend lists them:
// the page's share of them in the strip, the rest on the pages after; on the
// last page what no strip holds is counted.
void DrawLegend(CDC* pDC, const CRect& strip, const CDeepChartPainter& painter, int page, int pages, int dpi)
{
    const std::vector<RepeatedAncestor>& ancestors = painter.Chart().repeats.ancestors;
    const int lineHeight = std::max(1, kLegendPoints * dpi / 72 * 3 / 2);
    const int perPage = std::max(1, strip.Height() / lineHeight - 1);
    const std::size_t first = static_cast<std::size_t>(page) * static_cast<std::size_t>(perPage);
    if (first >= ancestors.size())
        return;
    const ChartOptions& options = painter.Options();
    CChartFont latin(std::max(1, kLegendPoints * dpi / 72), options.latinFace, ANSI_CHARSET);
    CChartFont japanese(std::max(1, kLegendPoints * dpi / 72), options.japaneseFace, SHIFTJIS_CHARSET);
    CFont* old = pDC->SelectObject(&latin);
    pDC->SetBkMode(TRANSPARENT);
    const int swatch = lineHeight * 2 / 3;
    const int gap = swatch / 2;
    const int patternX = strip.right - strip.Width() * 30 / 100;
    const int numberX = patternX - strip.Width() * 16 / 100;
    CPen framePen(PS_SOLID, 1, chart::kBlack);
    CPen* oldPen = pDC->SelectObject(&framePen);
    int y = strip.top;
    const std::size_t last = std::min(ancestors.size(), first + static_cast<std::size_t>(perPage));
    for (std::size_t i = first; i < last; ++i, y += lineHeight) {
        const RepeatedAncestor& ancestor = ancestors[i];
        CBrush colour(RepeatColour(static_cast<int>(i)));
        const CRect box(strip.left, y + (lineHeight - swatch) / 2, strip.left + swatch, y + (lineHeight + swatch) / 2);
        pDC->FillRect(&box, &colour);
        CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
        pDC->Rectangle(box);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(IsJapaneseName(ancestor.name) ? &japanese : &latin);
        pDC->TextOut(strip.left + swatch + gap, y, ancestor.name);
        pDC->SelectObject(&latin);
        pDC->TextOut(numberX, y, CPedigreeDoc::NumberText(static_cast<std::int16_t>(ancestor.number)));
        pDC->TextOut(patternX, y, ancestor.pattern);
    }
    if (page + 1 == pages && last < ancestors.size())
        pDC->TextOut(strip.left, y, "+" + std::to_string(ancestors.size() - last));
    pDC->SelectObject(oldPen);
    pDC->SetBkMode(OPAQUE);
    pDC->SelectObject(old);
}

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
    const int legend = LegendWidth(painter, area);
    const int chartRight = area.right - legend;
    const CRect chartArea(area.left, tiling.top - bandTop, chartRight, tiling.top - bandTop + tiling.chartHeight);
    painter.MapOnto(pDC, chartArea);
    painter.DrawVisible(pDC, CRect(area.left, tiling.top, chartRight, tiling.top + (bandBottom - bandTop)));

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
    if (legend > 0) {
        const CRect strip(chartRight, tiling.top, area.right + wide, area.bottom + wide);
        pDC->FillRect(&strip, &white);
        const int margin = std::max(1, legend / 20);
        DrawLegend(pDC, CRect(chartRight + margin, tiling.top, area.right, area.bottom), painter, page, tiling.pages, dpi);
    }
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
    const CRect frame(area.left, tiling.top, chartRight, tiling.top + (bandBottom - bandTop));
    pDC->Rectangle(frame);
    // Overlap marks: where the page before ended and where the next begins,
    // a tick out of each side of the frame.
    const int tick = Dots(4, dpi);
    auto mark = [&](int y) {
        pDC->MoveTo(area.left, y);
        pDC->LineTo(area.left + tick, y);
        pDC->MoveTo(chartRight - tick, y);
        pDC->LineTo(chartRight, y);
    };
    if (page > 0)
        mark(tiling.top + (tiling.band - tiling.advance));
    if (page + 1 < tiling.pages)
        mark(tiling.top + tiling.advance);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}
