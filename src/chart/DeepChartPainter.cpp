/*
 * Lays out and paints a deep pedigree as columns of name boxes, repeated ancestors filled in
 * colour and full siblings framed. BuildDeepChart gathers the pedigree, the repeats and the
 * sibling groups into one DeepChart, which the painter then only reads. Its tables are indexed by
 * slot, generation g starting at slot 2^g - 1. Draw and DrawVisible both end in DrawPart, which
 * relies on the mapping MapOnto has set on the device context. SlotBox and SlotAt turn the same
 * geometry in opposite directions and have to change together.
 */
#include "DeepChartPainter.h"

#include "ChartFont.h"
#include "CrossVia.h"
#include "DeviceContext.h"
#include "PedigreeDoc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

using namespace chart;
using namespace deep_chart;

namespace {

// Light colours far enough apart to be told at a glance, each dark text readable on.
constexpr std::array<COLORREF, 12> kPalette = {
    kYellow,
    RGB(255, 180, 180),  // rose
    RGB(160, 215, 255),  // sky
    RGB(170, 240, 160),  // green
    RGB(255, 200, 130),  // orange
    RGB(210, 185, 255),  // lavender
    RGB(150, 240, 225),  // aqua
    RGB(255, 165, 230),  // pink
    RGB(215, 215, 130),  // olive
    RGB(200, 200, 200),  // grey
    RGB(255, 225, 190),  // peach
    RGB(190, 225, 135),  // lime
};

// Beyond the palette, hues a golden angle apart at two light strengths.
COLORREF GeneratedColour(int index)
{
    // RepeatColour sends only indexes from 12 up here. Index 12 gives 1650.096 degrees, 210.096
    // after the wrap, so hue is about 3.5 and case 3 makes a light blue.
    const double hue = std::fmod(index * 137.508, 360.0) / 60.0;
    const double saturation = index % 2 == 0 ? 0.30 : 0.45;
    const double value = 1.0;
    const double chroma = value * saturation;
    const double x = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double r = 0;
    double g = 0;
    double b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    // Adding m lifts the strongest channel to 255 and keeps the weakest at 0.70 or 0.55 of that,
    // so the colour stays light.
    const double m = value - chroma;
    auto byte = [m](double c) { return static_cast<BYTE>(std::lround((c + m) * 255)); };
    return RGB(byte(r), byte(g), byte(b));
}

// The comparisons are strict, so rectangles that only share an edge do not meet. Both need top
// less than bottom, as in device pixels; a logical box, with y growing upwards, has it the other
// way round.
bool Meets(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// A negative index stands for a horse that is not repeated.
COLORREF deep_chart::RepeatColour(int index)
{
    if (index < 0)
        return kWhite;
    if (static_cast<std::size_t>(index) < kPalette.size())
        return kPalette[static_cast<std::size_t>(index)];
    return GeneratedColour(index);
}

COLORREF deep_chart::SiblingFrameColour(int group)
{
    constexpr std::array<COLORREF, 5> kFrames = {RGB(220, 0, 0), RGB(0, 150, 0), RGB(0, 0, 220), RGB(200, 0, 200),
                                                 RGB(230, 120, 0)};
    // The five colours go round, so group 5 is framed in the same red as group 0.
    return kFrames[static_cast<std::size_t>(std::max(group, 0)) % kFrames.size()];
}

namespace {

// Full siblings share a group: the pairs of the pedigree joined by name.
std::vector<int> SiblingGroups(const CHorseDatabase& database, const CPedigree& pedigree)
{
    std::map<std::string, int> groupOf;
    int groups = 0;
    for (const FullSiblings& pair : FindFullSiblings(database, pedigree)) {
        // A pair joins the group its first horse already has, else it opens the next number. Pairs
        // (A, B) and (A, C) thus put all three in group 0, as emplace leaves names already entered
        // alone.
        auto first = groupOf.find(pair.first.name);
        const int group = first != groupOf.end() ? first->second : groups++;
        groupOf.emplace(pair.first.name, group);
        groupOf.emplace(pair.second.name, group);
    }
    std::vector<int> bySlot(pedigree.names.size(), -1);
    // Matching by name gives every slot where the same horse stands the same group. The topic in
    // slot 0 is left at -1.
    for (std::size_t slot = 1; slot < pedigree.names.size(); ++slot)
        if (const auto at = groupOf.find(pedigree.names[slot]); at != groupOf.end())
            bySlot[slot] = at->second;
    return bySlot;
}

}  // namespace

DeepChart BuildDeepChart(const CPedigreeDoc& doc, int generations)
{
    DeepChart chart;
    // Leaving here keeps the topic from being dereferenced below when there is none.
    if (doc.Pedigree().empty())
        return chart;
    const int depth = std::clamp(generations, kMinGenerations, kMaxGenerations);
    const CHorseDatabase& database = doc.Database();
    if (doc.IsTrialMating()) {
        const TrialMating& mating = std::get<TrialMating>(*doc.CurrentTopic());
        chart.pedigree = BuildDeepFoalPedigree(database, mating.sire.record, mating.dam.record, depth);
    } else {
        chart.pedigree = BuildDeepPedigree(database, *doc.TopicHorse(), depth);
    }
    // Both tables are derived from the finished pedigree, so they must be rebuilt whenever it
    // changes.
    chart.repeats = FindRepeatedAncestors(chart.pedigree);
    chart.siblingGroupOfSlot = SiblingGroups(database, chart.pedigree);
    return chart;
}

CDeepChartPainter::CDeepChartPainter(const CPedigreeDoc& doc, std::shared_ptr<const DeepChart> chart,
                                     ChartOptions options)
    : CChartPainter(doc, std::move(options)), m_chart(std::move(chart))
{
}

void CDeepChartPainter::MapOnto(CDC* pDC, const CRect& area) const
{
    // The floor keeps the window extents above zero for an empty chart too.
    const int generations = std::max(Generations(), kMinGenerations);
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(Width(generations), Height(generations));
    pDC->SetViewportExt(area.Width(), -area.Height());
    pDC->SetViewportOrg(area.left, area.top);
}

// Each box is kTextHeight high and centred in its share. With 7 generations the height is 16384:
// slot 128 is in generation 7, row 1, share 128, so its top is -64 + 40 - 128 = -152 and its
// bottom -232.
CRect CDeepChartPainter::SlotBox(int slot) const
{
    const int generation = GenerationOfSlot(slot);
    const int row = slot - ((1 << generation) - 1);
    const int height = Height(Generations());
    const int share = height >> generation;  // a box's share of its column
    const int x = 10 + kColumnWidth * (generation - 1);
    const int top = -share / 2 + kTextHeight / 2 - row * share;
    return CRect(x, top, x + kNameBoxWidth, top - kTextHeight);
}

// Answers for the whole share, the space around the name box included, and never gives slot 0,
// which has no column. With 7 generations a point in the second column at y -5000 has share 4096,
// so row 1 and slot 3 + 1 = 4. The range check comes first because it keeps the generation and the
// row within the chart.
std::optional<int> CDeepChartPainter::SlotAt(CPoint logical) const
{
    const int generations = Generations();
    if (generations == 0 || logical.x < 0 || logical.x >= Width(generations) || logical.y > 0 ||
        logical.y <= -Height(generations))
        return std::nullopt;
    const int generation = logical.x / kColumnWidth + 1;
    const int share = Height(generations) >> generation;
    return (1 << generation) - 1 + (-logical.y) / share;
}

COLORREF CDeepChartPainter::SlotColour(int slot) const
{
    const std::vector<int>& index = m_chart->repeats.indexOfSlot;
    if (slot < 0 || static_cast<std::size_t>(slot) >= index.size())
        return kWhite;
    return RepeatColour(index[static_cast<std::size_t>(slot)]);
}

std::optional<COLORREF> CDeepChartPainter::SiblingFrame(int slot) const
{
    const std::vector<int>& group = m_chart->siblingGroupOfSlot;
    if (slot < 0 || static_cast<std::size_t>(slot) >= group.size() || group[static_cast<std::size_t>(slot)] < 0)
        return std::nullopt;
    return SiblingFrameColour(group[static_cast<std::size_t>(slot)]);
}

std::string CDeepChartPainter::DeepSlotName(int slot) const
{
    const std::vector<std::string>& names = m_chart->pedigree.names;
    return slot >= 0 && static_cast<std::size_t>(slot) < names.size() ? names[static_cast<std::size_t>(slot)]
                                                                      : std::string();
}

void CDeepChartPainter::Draw(CDC* pDC) const
{
    DrawPart(pDC, nullptr);
}

void CDeepChartPainter::DrawVisible(CDC* pDC, const CRect& visible) const
{
    DrawPart(pDC, &visible);
}

// A horse's line starts at the right edge of its own column, so the last generation gets none.
// With 7 generations the parents' lines lie at y -4096 and -12288, each the border between two
// grandparents' shares.
void CDeepChartPainter::DrawGrid(CDC* pDC) const
{
    const int generations = Generations();
    const int width = Width(generations);
    const int height = Height(generations);
    CPen thickLinePen(PS_SOLID, 7, kBlue);
    CPen thinLinePen(PS_SOLID, 1, kBlue);
    CPen dottedLinePen(PS_DOT, 1, kBlue);
    CPen* oldPen = pDC->SelectObject(&thinLinePen);
    for (int column = 1; column < generations; ++column) {
        pDC->MoveTo(kColumnWidth * column, 0);
        pDC->LineTo(kColumnWidth * column, -height);
    }
    // Each horse's line runs from its column to the right edge, between the
    // halves of its ancestry: the topic's thick, the parents' thin, the
    // grandparents' and great-grandparents' dotted, as in the chart.
    for (int generation = 0; generation <= std::min(3, generations - 1); ++generation) {
        pDC->SelectObject(generation == 0 ? &thickLinePen : generation == 1 ? &thinLinePen : &dottedLinePen);
        const int share = height >> generation;
        for (int row = 0; row < (1 << generation); ++row) {
            const int y = -share / 2 - row * share;
            pDC->MoveTo(generation == 0 ? 0 : kColumnWidth * generation, y);
            pDC->LineTo(width, y);
        }
    }
    pDC->SelectObject(oldPen);
}

void CDeepChartPainter::DrawPart(CDC* pDC, const CRect* visible) const
{
    // Also guards numbers[0] below, which needs at least the topic's slot.
    if (m_chart->pedigree.empty())
        return;
    const ChartOptions& options = Options();
    CChartFont latinFont(kTextHeight, options.latinFace, ANSI_CHARSET);
    CChartFont japaneseFont(kTextHeight, options.japaneseFace, SHIFTJIS_CHARSET);
    CFont* oldFont = pDC->SelectObject(&latinFont);

    // The grid goes first because the topic's label is placed at half height, where the thick line
    // runs.
    DrawGrid(pDC);
    const std::string topicName = DeepSlotName(0);
    if (IsJapaneseName(topicName))
        pDC->SelectObject(&japaneseFont);
    const std::vector<std::uint16_t>& numbers = m_chart->pedigree.numbers;
    DrawTopicLabel(topicName + ' ' + CPedigreeDoc::NumberText(static_cast<std::int16_t>(numbers[0])),
                   -Height(Generations()) / 2, pDC);

    const int count = static_cast<int>(m_chart->pedigree.names.size());
    // Every box is the text's height: measured over many, so that rounding
    // does not decide.
    constexpr int kMeasured = 64;
    // The 64 boxes measured together must reach 256 pixels. At 250 a box is 3.9 pixels high, which
    // measured alone could round up to 4 and pass.
    const bool names =
        pDC->LPtoDeviceRect(CRect(0, 0, 1, -kTextHeight * kMeasured)).Height() >= kMinTextPixels * kMeasured;
    for (int slot = 1; slot < count; ++slot) {
        const CRect box = SlotBox(slot);
        const int generation = GenerationOfSlot(slot);
        // The first two columns have the number under the name, as in the chart.
        const CRect shown(box.left, box.top, box.right, generation <= 2 ? box.bottom - kTextHeight : box.bottom);
        // The test is made in device pixels, the units visible comes in, and takes in the number
        // line so that a box is still drawn when only its number is exposed.
        if (visible != nullptr && !Meets(pDC->LPtoDeviceRect(shown), *visible))
            continue;
        const COLORREF colour = SlotColour(slot);
        // Too small for names, the chart shows repeats as plain fills; numbers and sibling frames
        // are skipped as well.
        if (!names) {
            if (colour != kWhite) {
                CBrush fill(colour);
                pDC->FillRect(&box, &fill);
            }
            continue;
        }
        pDC->SetBkColor(kWhite);
        if (generation <= 2) {
            // The name drawn before may have left the Japanese font selected.
            pDC->SelectObject(&latinFont);
            const std::string number = CPedigreeDoc::NumberText(static_cast<std::int16_t>(numbers[static_cast<std::size_t>(slot)]));
            if (!number.empty())
                pDC->TextOut(box.left + kTextHeight, box.bottom, number);
        }
        // Set only after the number, which stays on white while the name takes the repeat's
        // colour.
        pDC->SetBkColor(colour);
        DrawNameInBox(DeepSlotName(slot), box, latinFont, japaneseFont, pDC);
        if (const std::optional<COLORREF> frame = SiblingFrame(slot)) {
            // A full sibling's box is framed in its group's colour, just
            // outside the box so that the name stays as it is.
            CPen framePen(PS_SOLID, 7, *frame);
            CPen* oldPen = pDC->SelectObject(&framePen);
            CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
            // With y growing upwards, adding 8 to the top moves it outwards. The pen reaches 3.5
            // units to either side of the line, so it stays clear of the box, and neighbours in
            // the last column, 48 units apart, keep their frames separate.
            pDC->Rectangle(box.left - 8, box.top + 8, box.right + 8, box.bottom - 8);
            // framePen ends with this block and must not still be selected then.
            pDC->SelectObject(oldPen);
            pDC->SelectObject(static_cast<CBrush*>(oldBrush));
        }
    }
    pDC->SetBkColor(kWhite);
    pDC->SelectObject(oldFont);
}
