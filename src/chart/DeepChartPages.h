// The deep chart on paper: one landscape page scaled to fit when every box
// stays at least 2 mm tall there, else the chart at that height tiled down
// as many pages as it takes, each overlapping the one before by a band that
// marks at both edges show. Where ancestors repeat, a strip at the right of
// every page lists them in their colours with their patterns, as the window's
// legend does.
#pragma once

#include "Geometry.h"

#include <string_view>

class CDC;
class CDeepChartPainter;

namespace deep_chart {
constexpr double kMinBoxMillimetres = 2.0;
constexpr double kOverlapMillimetres = 6.0;
}  // namespace deep_chart

// The pages the chart takes on a printable area of area (device pixels) at
// dpi dots per inch, the title line included.
int DeepChartPageCount(const CDeepChartPainter& painter, const CRect& area, int dpi);
// Page page (0 up) of pages: the title line with the page's number when there
// are several, under it the page's part of the chart in a thin frame.
void DrawDeepChartPage(CDC* pDC, const CRect& area, const CDeepChartPainter& painter, std::string_view sjisTitle,
                       int page);
