// Draws the chart of the document's current topic (the grid, the topic box and
// five generations of ancestor boxes) and, when asked, the cross panel over it,
// into a device context: the window's, an image's, an SVG or PDF file's or a
// printer's. It reads the document and nothing else; it knows no window.
#pragma once

#include "Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDC;
class CFont;
class CPedigreeDoc;

// What the picture shows besides the document: the view's presentation state.
struct ChartOptions {
    std::int16_t fifthParent = 0;  // the fifth column shows 0 the sires, 1 the dams
    bool showCross = false;        // the cross panel over the chart
    std::string latinFace;
    std::string japaneseFace;
};

class CChartPainter {
public:
    // doc must outlive the painter.
    CChartPainter(const CPedigreeDoc& doc, ChartOptions options);
    virtual ~CChartPainter() = default;
    CChartPainter(const CChartPainter&) = default;
    CChartPainter& operator=(const CChartPainter&) = delete;

    // Maps the chart's logical space onto area (device pixels) of the context:
    // 2000 x 2048 units, y growing upwards from 0 at the area's top edge.
    static void PrepareDC(CDC* pDC, const CRect& area);
    // The chart, then the cross panel when it is asked for; the context's
    // mapping is set by PrepareDC.
    virtual void Draw(CDC* pDC) const;
    // The picture's own mapping onto area, for the files and pages that draw
    // any picture of the chart: PrepareDC here.
    virtual void MapOnto(CDC* pDC, const CRect& area) const { PrepareDC(pDC, area); }
    const ChartOptions& Options() const { return m_options; }

    // --- the chart ---
    void DrawChartGrid(const std::string& label, CDC* pDC) const;
    // The topic's label in its shadowed box at the left edge, its middle at
    // middleY, in the font selected.
    static void DrawTopicLabel(const std::string& label, int middleY, CDC* pDC);
    // A name in its box (filled with the background colour, the text cut to
    // the box), in the Latin or the Japanese font as the name asks.
    static void DrawNameInBox(const std::string& name, const CRect& box, CFont& latinFont, CFont& japaneseFont,
                              CDC* pDC);
    // Empty texts and 0 for a slot the document does not hold.
    std::string SlotName(int slot) const;
    std::string SlotNumberText(int slot) const;
    std::uint8_t IsSlotRepeated(int slot) const;

    // --- the cross panel ---
    void DrawCrossList(CDC* pDC) const;
    void DrawCrossFrame(int n, const std::string& title, CDC* pDC) const;
    // A cross line's number text ("%4d:", at most five characters; ":" alone
    // for no number) and its percentage text ("%6.2f%:").
    static std::string CrossNumberText(std::int16_t number);
    static std::string CrossPercentText(std::uint16_t hundredths);
    // The cross listed at a logical point of the panel, by its index in the
    // document's crosses; nothing off the listed lines.
    static std::optional<int> CrossLineAt(CPoint logical, int crosses);
    // A device point of a chart drawn over area, in logical units.
    static CPoint LogicalPoint(CPoint device, const CRect& area);

private:
    void DrawAncestorColumns(CDC* pDC, CFont& latinFont, CFont& japaneseFont) const;
    // The boxes of the cross panel that are filled over everything beneath
    // them, in logical units: the title box and, with crosses, the list box.
    std::vector<CRect> CrossPanelBoxes() const;

    const CPedigreeDoc& m_doc;
    ChartOptions m_options;
};
