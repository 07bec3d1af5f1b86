// The deep chart: the topic's pedigree 6 to 9 generations deep, one column
// per generation laid out as the chart lays out its columns, every ancestor
// that stands more than once in a colour of its own. Drawn into any device
// context, as the chart is, through the chart's own box and label drawing.
#pragma once

#include "ChartLayout.h"
#include "ChartPainter.h"
#include "Pedigree.h"
#include "RepeatedAncestors.h"

#include <memory>
#include <vector>
#include <optional>

// What the deep chart shows of the document's topic.
struct DeepChart {
    CPedigree pedigree;
    RepeatedAncestors repeats;
    // By slot: the group of full siblings (same sire and dam) the horse
    // belongs to, numbered from 0 in slot order; -1 for none.
    std::vector<int> siblingGroupOfSlot;
    int Generations() const { return pedigree.generations; }
};

namespace deep_chart {

constexpr int kMinGenerations = 6;
constexpr int kMaxGenerations = CPedigree::kMaxDeepGenerations;
constexpr int kDefaultGenerations = 7;
// Logical units per box of the last column, as in the chart's fifth column.
constexpr int kRowStep = 128;
// Below this many device pixels of box height a name, unreadable there, is not
// drawn: only the box's colour shows.
constexpr int kMinTextPixels = 4;

constexpr int Width(int generations)
{
    return chart::kColumnWidth * generations;
}
constexpr int Height(int generations)
{
    return kRowStep << generations;
}
// The least size at which every name of the chart can be read: each box of
// the last column kReadableRowPixels high, each column kReadableColumnPixels
// wide. A picture drawn smaller shows the deepest boxes' colours alone.
constexpr int kReadableRowPixels = 14;
constexpr int kReadableColumnPixels = 160;
constexpr int ReadableWidth(int generations)
{
    return kReadableColumnPixels * generations;
}
constexpr int ReadableHeight(int generations)
{
    return kReadableRowPixels << generations;
}

// The colour of the repeated ancestor of that index: the chart's yellow
// first, then light colours that stay apart from each other and from white.
COLORREF RepeatColour(int index);
// The frame colour of a group of full siblings: strong colours, apart from
// the light ones of the repeats.
COLORREF SiblingFrameColour(int group);

}  // namespace deep_chart

// The document's topic (a horse or a trial mating's foal) generations deep
// (clamped to 6..9); an empty chart before any topic.
DeepChart BuildDeepChart(const CPedigreeDoc& doc, int generations);

class CDeepChartPainter : public CChartPainter {
public:
    // doc must outlive the painter; the chart is shared, not copied.
    CDeepChartPainter(const CPedigreeDoc& doc, std::shared_ptr<const DeepChart> chart, ChartOptions options);

    // Width(G) x Height(G) logical units onto area, y growing upwards from 0
    // at the area's top edge.
    void MapOnto(CDC* pDC, const CRect& area) const override;
    void Draw(CDC* pDC) const override;
    // Only what meets visible (device pixels): the window's exposed part.
    void DrawVisible(CDC* pDC, const CRect& visible) const;

    const DeepChart& Chart() const { return *m_chart; }
    int Generations() const { return m_chart->Generations(); }
    // A slot's name box, in logical units.
    CRect SlotBox(int slot) const;
    // The slot whose share of its column holds the logical point, or nothing
    // outside the columns.
    std::optional<int> SlotAt(CPoint logical) const;
    // White for a horse standing once.
    COLORREF SlotColour(int slot) const;
    // The frame of a full sibling's box; nothing for other horses.
    std::optional<COLORREF> SiblingFrame(int slot) const;
    std::string DeepSlotName(int slot) const;

private:
    void DrawPart(CDC* pDC, const CRect* visible) const;
    void DrawGrid(CDC* pDC) const;

    std::shared_ptr<const DeepChart> m_chart;
};
