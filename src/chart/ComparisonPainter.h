// Matings side by side as one picture: a panel per mating, each with the
// foal's name, its coefficient over five and over every generation, its
// pedigree four generations deep (names condensed as the chart condenses
// them, a cross of its own in the chart's yellow) and its crosses, those the
// mating makes marked. An ancestor that stands in more than one of the
// matings is filled in one colour of its own in every panel. Drawn into any
// device context, so the window, a printed page and the files show the same.
#pragma once

#include "ChartLayout.h"
#include "ChartPainter.h"
#include "MatingComparison.h"

#include <memory>
#include <vector>

namespace comparison {

// Logical units of one panel.
constexpr int kPanelWidth = 1600;
constexpr int kPanelHeight = 2400;
constexpr int kTextHeight = 80;
constexpr int kChartTop = -260;
constexpr int kChartHeight = 1280;
constexpr int kCrossesTop = -1600;
constexpr int kCrossLineHeight = 76;

constexpr COLORREF kSharedColour = RGB(160, 210, 255);
constexpr COLORREF kMadeCrossColour = RGB(255, 205, 205);

}  // namespace comparison

class CComparisonPainter : public CChartPainter {
public:
    // doc must outlive the painter; the matings are shared, not copied.
    CComparisonPainter(const CPedigreeDoc& doc, std::shared_ptr<const std::vector<ComparedMating>> matings,
                       ChartOptions options);

    // kPanelWidth per mating x kPanelHeight onto area, y growing upwards.
    void MapOnto(CDC* pDC, const CRect& area) const override;
    void Draw(CDC* pDC) const override;

    const std::vector<ComparedMating>& Matings() const { return *m_matings; }
    // A slot's name box in the panel of mating, in logical units.
    static CRect SlotBox(std::size_t mating, int slot);
    // The fill of a slot's box: shared, a cross of its own, or white.
    COLORREF SlotColour(std::size_t mating, int slot) const;
    // A cross line's text: "★" first for one the mating makes.
    static std::string CrossLine(const CCrossEntry& cross, bool made);

private:
    void DrawPanel(CDC* pDC, std::size_t index, CFont& latinFont, CFont& japaneseFont) const;

    std::shared_ptr<const std::vector<ComparedMating>> m_matings;
};
