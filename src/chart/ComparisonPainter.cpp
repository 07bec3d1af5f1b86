/*
 * Paints several matings next to each other, one panel per element of the shared vector, in
 * logical units where y is 0 at the top edge and negative below it. Draw makes the two fonts once
 * and passes them to DrawPanel, which works down the panel: name, figures, pedigree boxes,
 * crosses. SlotBox and SlotColour decide where a box stands and how it is filled without touching
 * a device context. MapOnto has to run on the device context before Draw, which sets no mapping
 * itself.
 */
#include "ComparisonPainter.h"

#include "ChartFont.h"
#include "DeviceContext.h"
#include "InterfaceText.h"
#include "MatingPlan.h"
#include "ShiftJis.h"

#include <algorithm>
#include <cstdio>

using namespace comparison;

namespace {

constexpr int kMargin = 20;
// The 20 units taken off leave a gap between columns, and DrawPanel runs its column lines through
// the middle of it.
constexpr int kNameBoxWidth = chart::kColumnWidth - 20;

int PanelLeft(std::size_t index)
{
    return static_cast<int>(index) * kPanelWidth;
}

}  // namespace

CComparisonPainter::CComparisonPainter(const CPedigreeDoc& doc, std::shared_ptr<const std::vector<ComparedMating>> matings,
                                       ChartOptions options)
    : CChartPainter(doc, std::move(options)), m_matings(std::move(matings))
{
}

// More matings widen the window, not the area, so each panel gets narrower. An empty list counts
// as one panel to keep the extent above zero.
void CComparisonPainter::MapOnto(CDC* pDC, const CRect& area) const
{
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(kPanelWidth * static_cast<int>(std::max<std::size_t>(1, m_matings->size())), kPanelHeight);
    pDC->SetViewportExt(area.Width(), -area.Height());
    pDC->SetViewportOrg(area.left, area.top);
}

// Slots number the pedigree generation by generation, the foal being 0, so generation g starts at
// 2^g - 1 and each of its boxes is centred in an equal share of kChartHeight. Slot 4 is in
// generation 2: first is 3, share 320, middle -260 - 320 - 160 = -740, and the box runs from -700
// down to -780.
CRect CComparisonPainter::SlotBox(std::size_t mating, int slot)
{
    const int generation = GenerationOfSlot(slot);
    const int first = (1 << generation) - 1;
    const int share = kChartHeight >> generation;
    const int x = PanelLeft(mating) + kMargin + chart::kColumnWidth * (generation - 1);
    const int middle = kChartTop - share * (slot - first) - share / 2;
    return CRect(x, middle + kTextHeight / 2, x + kNameBoxWidth, middle - kTextHeight / 2);
}

// Being shared outranks being repeated, so an ancestor that is both gets kSharedColour. A slot
// past either vector falls through to white, while a mating out of range makes at() throw.
COLORREF CComparisonPainter::SlotColour(std::size_t mating, int slot) const
{
    const ComparedMating& compared = m_matings->at(mating);
    const auto index = static_cast<std::size_t>(slot);
    if (index < compared.shared.size() && compared.shared[index])
        return kSharedColour;
    if (index < compared.pedigree.repeated.size() && compared.pedigree.repeated[index] == 1)
        return chart::kYellow;
    return chart::kWhite;
}

// m_percent counts hundredths of a percent, so 1250 prints as 12.50%. Lines without the star start
// with two spaces, as many bytes as the star takes in Shift-JIS.
std::string CComparisonPainter::CrossLine(const CCrossEntry& cross, bool made)
{
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.2f%%", cross.m_percent / 100.0);
    return (made ? FixedSjis("★") : std::string("  ")) + cross.m_name + "  " + cross.m_pattern + "  " + percent;
}

void CComparisonPainter::Draw(CDC* pDC) const
{
    CChartFont latinFont(kTextHeight, Options().latinFace, ANSI_CHARSET);
    CChartFont japaneseFont(kTextHeight, Options().japaneseFace, SHIFTJIS_CHARSET);
    CFont* oldFont = pDC->SelectObject(&latinFont);
    for (std::size_t index = 0; index < m_matings->size(); ++index)
        DrawPanel(pDC, index, latinFont, japaneseFont);
    // DrawPanel leaves one of the two local fonts selected, so the old one goes back before they
    // are destroyed.
    pDC->SelectObject(oldFont);
}

void CComparisonPainter::DrawPanel(CDC* pDC, std::size_t index, CFont& latinFont, CFont& japaneseFont) const
{
    const ComparedMating& mating = (*m_matings)[index];
    const int left = PanelLeft(index);
    const int textWidth = kPanelWidth - 2 * kMargin;
    CPen framePen(PS_SOLID, 1, chart::kBlack);
    CPen linePen(PS_SOLID, 1, chart::kBlue);
    CBrush white(chart::kWhite);
    CPen* oldPen = pDC->SelectObject(&framePen);
    CBrush* oldBrush = pDC->SelectObject(&white);
    // The panel's frame, and the chart's columns.
    pDC->Rectangle(left + 4, -4, left + kPanelWidth - 4, -kPanelHeight + 4);
    pDC->SelectObject(&linePen);
    for (int column = 1; column < ComparedMating::kChartGenerations; ++column) {
        const int x = left + kMargin / 2 + chart::kColumnWidth * column;
        pDC->MoveTo(x, kChartTop);
        pDC->LineTo(x, kChartTop - kChartHeight);
    }
    pDC->MoveTo(left + kMargin / 2, kChartTop - kChartHeight / 2);
    pDC->LineTo(left + kMargin / 2 + chart::kColumnWidth, kChartTop - kChartHeight / 2);
    pDC->SelectObject(&framePen);

    pDC->SetBkColor(chart::kWhite);
    const std::string foal = mating.pedigree.names.empty() ? std::string() : mating.pedigree.names[0];
    DrawNameInBox(foal, CRect(left + kMargin, -30, left + kMargin + textWidth, -30 - kTextHeight), latinFont,
                  japaneseFont, pDC);
    pDC->SelectObject(&latinFont);
    std::string figures = InterfaceTextSjis("ComparisonPainter", "F 5代 ") + PercentText(mating.fiveGenerations) + "%   " +
                          InterfaceTextSjis("ComparisonPainter", "F 全代 ") + PercentText(mating.allGenerations) + "%";
    if (mating.meanKinship)
        figures += "   MK " + PercentText(mating.meanKinship) + "%";
    DrawNameInBox(figures, CRect(left + kMargin, -140, left + kMargin + textWidth, -140 - kTextHeight), latinFont,
                  japaneseFont, pDC);

    const int slotCount = SlotCountFor(ComparedMating::kChartGenerations);
    // Slot 0 is the foal, already written as the panel's title.
    for (int slot = 1; slot < slotCount && static_cast<std::size_t>(slot) < mating.pedigree.names.size(); ++slot) {
        pDC->SetBkColor(SlotColour(index, slot));
        DrawNameInBox(mating.pedigree.names[static_cast<std::size_t>(slot)], SlotBox(index, slot), latinFont,
                      japaneseFont, pDC);
    }

    pDC->SetBkColor(chart::kWhite);
    pDC->SelectObject(&japaneseFont);
    const std::string heading = InterfaceTextSjis("ComparisonPainter", "クロス ") + std::to_string(mating.crosses.size()) +
                                InterfaceTextSjis("ComparisonPainter", "  （★ この配合でできるもの）");
    DrawNameInBox(heading, CRect(left + kMargin, kCrossesTop, left + kMargin + textWidth, kCrossesTop - kTextHeight),
                  latinFont, japaneseFont, pDC);
    // The room below the heading gives (2400 - 1600 - 76 - 20) / 76 = 9 lines; later crosses are
    // not listed but still count in the heading.
    const int lines = (kPanelHeight + kCrossesTop - kCrossLineHeight - kMargin) / kCrossLineHeight;
    for (int line = 0; line < lines && static_cast<std::size_t>(line) < mating.crosses.size(); ++line) {
        const auto at = static_cast<std::size_t>(line);
        const bool made = at < mating.made.size() && mating.made[at];
        pDC->SetBkColor(made ? kMadeCrossColour : chart::kWhite);
        const int top = kCrossesTop - kCrossLineHeight * (line + 1);
        DrawNameInBox(CrossLine(mating.crosses[at], made),
                      CRect(left + kMargin, top, left + kMargin + textWidth, top - kTextHeight), latinFont, japaneseFont,
                      pDC);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}
