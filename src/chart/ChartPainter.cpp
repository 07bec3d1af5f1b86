// The chart: its grid, the topic box and the ancestor boxes.
#include "ChartPainter.h"

#include "ChartFont.h"
#include "ChartLayout.h"
#include "DeviceContext.h"
#include "PedigreeDoc.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace chart;

namespace {

// A column of ancestor boxes. Its height is shared equally among
// shares / 2 boxes, each box centred on the middle of its share.
struct AncestorColumn {
    int shares;
    // Slots run on from column to column: 1 to 2, 3 to 6, 7 to 14, 15 to 30, then 31 to 62.
    int firstSlot;
    int slotStride;  // 2 in the fifth column, which shows one parent of each pair
    bool numbered;   // the display number stands under the name
};
// Indexed by column number in DrawAncestorColumns, so it needs kColumns rows in left-to-right
// order. The last two rows both give 16 boxes, because the fifth column shows only half of its 32
// slots.
constexpr AncestorColumn kAncestorColumns[] = {
    {4, 1, 1, true},
    {8, 3, 1, true},
    {16, 7, 1, false},
    {32, 15, 1, false},
    {32, 31, 2, false},
};

// The slot's element, or null for a slot the document does not hold.
template <class T>
const T* SlotEntry(const std::vector<T>& entries, int slot)
{
    // The negative test comes first, since a negative slot cast to size_t would turn into a huge
    // index.
    if (slot < 0 || static_cast<std::size_t>(slot) >= entries.size())
        return nullptr;
    return &entries[static_cast<std::size_t>(slot)];
}

}  // namespace

CChartPainter::CChartPainter(const CPedigreeDoc& doc, ChartOptions options) : m_doc(doc), m_options(std::move(options))
{
}

void CChartPainter::PrepareDC(CDC* pDC, const CRect& area)
{
    // The anisotropic mode lets both axes scale independently, so the chart fills an area of any
    // proportions. The negative viewport height turns y upwards: in an area 512 pixels high,
    // logical -2048 falls 512 pixels below the top.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(kWidth, kHeight);
    pDC->SetViewportExt(area.Width(), -area.Height());
    pDC->SetViewportOrg(area.left, area.top);
}

void CChartPainter::Draw(CDC* pDC) const
{
    CChartFont latinFont(kTextHeight, m_options.latinFace, ANSI_CHARSET);
    CChartFont japaneseFont(kTextHeight, m_options.japaneseFace, SHIFTJIS_CHARSET);
    CFont* oldFont = pDC->SelectObject(&latinFont);
    const std::string topicName = SlotName(0);
    // Tested on the name alone: in the full label the digits at the end would decide the byte
    // before the last one.
    if (IsJapaneseName(topicName))
        pDC->SelectObject(&japaneseFont);
    DrawChartGrid(topicName + ' ' + SlotNumberText(0), pDC);
    DrawAncestorColumns(pDC, latinFont, japaneseFont);
    // The caller's font goes back before the two local fonts are deleted at the end of the
    // function.
    pDC->SelectObject(oldFont);

    if (m_options.showCross)
        DrawCrossList(pDC);
}

void CChartPainter::DrawChartGrid(const std::string& label, CDC* pDC) const
{
    CPen thickLinePen(PS_SOLID, 7, kBlue);
    CPen thinLinePen(PS_SOLID, 1, kBlue);
    CPen dottedLinePen(PS_DOT, 1, kBlue);
    CPen framePen(PS_SOLID, 1, kBlack);

    CPen* oldPen = pDC->SelectObject(&framePen);
    auto horizontalLine = [pDC](int y, int fromX) {
        pDC->MoveTo(fromX, y);
        pDC->LineTo(kWidth, y);
    };
    // Each pass draws a column's left edge and, up to 1200, the lines that part the pairs in the
    // column before it. At 800 these are -512 and -1536, starting from x 400.
    for (int x = 400; x <= 1600; x += 400) {
        pDC->SelectObject(&thinLinePen);
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, -kHeight);
        if (x == 400) {
            // The topic's line, between the sire's half and the dam's.
            pDC->SelectObject(&thickLinePen);
            horizontalLine(-1024, 0);
        } else if (x == 800) {
            pDC->SelectObject(&thinLinePen);
            for (int y : {-512, -1536})
                horizontalLine(y, 400);
        } else if (x == 1200) {
            pDC->SelectObject(&dottedLinePen);
            for (int y : {-256, -768, -1280, -1792})
                horizontalLine(y, 800);
        }
    }

    pDC->SelectObject(oldPen);
    DrawTopicLabel(label, -kHeight / 2, pDC);
}

void CChartPainter::DrawTopicLabel(const std::string& label, int middleY, CDC* pDC)
{
    CPen framePen(PS_SOLID, 1, kBlack);
    CBrush shadowBrush(kBlack);
    CBrush boxBrush(kWhite);
    CBrush* oldBrush = pDC->SelectObject(&boxBrush);
    CPen* oldPen = pDC->SelectObject(&framePen);
    const int labelWidth = pDC->GetTextExtent(label).cx;
    // The shadow is the box moved 10 units right and down, and is painted first so that the box
    // covers all but its edge. For a label 500 wide at middle -1024, the box spans 20 to 560 and
    // -963 to -1085, the shadow 30 to 570 and -973 to -1095.
    const CRect shadow(30, middleY + 51, labelWidth + 70, middleY - 71);
    pDC->FillRect(&shadow, &shadowBrush);
    pDC->Rectangle(20, middleY + 61, labelWidth + 60, middleY - 61);
    pDC->TextOut(40, middleY + 51, label);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CChartPainter::DrawNameInBox(const std::string& name, const CRect& box, CFont& latinFont, CFont& japaneseFont,
                                  CDC* pDC)
{
    CFont& font = IsJapaneseName(name) ? japaneseFont : latinFont;
    // Selected before measuring, because CondensedToFit measures with the font the context
    // currently holds.
    pDC->SelectObject(&font);
    // A name too long for its box is drawn narrower before the box cuts it.
    const std::unique_ptr<CChartFont> condensed = CondensedToFit(pDC, font, name, box.Width());
    if (condensed)
        pDC->SelectObject(condensed.get());
    // The opaque fill uses the background colour set by the caller, so an empty name still paints
    // its box.
    pDC->ExtTextOut(box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, name);
    // The condensed font dies on return and must not stay selected. The name's normal font is left
    // in the context for the caller to replace.
    if (condensed)
        pDC->SelectObject(&font);
}

void CChartPainter::DrawAncestorColumns(CDC* pDC, CFont& latinFont, CFont& japaneseFont) const
{
    // On a device that keeps only pixels, a name box that the cross panel
    // will fill over is not drawn: its fill and its clipped text stay inside it.
    std::vector<CRect> covers;
    if (m_options.showCross && pDC->PaintsPixels()) {
        for (const CRect& cover : CrossPanelBoxes())
            covers.push_back(pDC->LPtoDeviceRect(cover));
    }
    auto covered = [&](const CRect& box) {
        const CRect pixels = pDC->LPtoDeviceRect(box);
        // One cover must hold the whole box; a box lying across the title box and the list box is
        // still drawn. With no covers every box is drawn.
        return std::any_of(covers.begin(), covers.end(), [&](const CRect& cover) {
            return pixels.left >= cover.left && pixels.right <= cover.right && pixels.top >= cover.top &&
                   pixels.bottom <= cover.bottom;
        });
    };
    for (int column = 0; column < kColumns; ++column) {
        const AncestorColumn& layout = kAncestorColumns[column];
        const int x = 10 + kColumnWidth * column;
        // Puts the box's middle on its share's middle: with 4 shares the first box runs from -461
        // to -563 around -512, and the next starts 1024 lower.
        const int firstY = -kHeight / layout.shares + 51;
        const int step = -2 * kHeight / layout.shares;
        const int sideOffset = layout.slotStride == 2 ? m_options.fifthParent : 0;
        for (int row = 0; row < layout.shares / 2; ++row) {
            const int y = firstY + row * step;
            const int slot = layout.firstSlot + layout.slotStride * row + sideOffset;
            // The previous box may have left the Japanese font and a yellow background behind; the
            // number needs the Latin font on white.
            pDC->SelectObject(&latinFont);
            pDC->SetBkColor(kWhite);
            if (layout.numbered) {
                const std::string number = SlotNumberText(slot);
                if (!number.empty())
                    pDC->TextOut(x + kTextHeight, y - kTextHeight, number);
            }
            // Set after the number is drawn, so only the name box turns yellow.
            if (IsSlotRepeated(slot) == 1)
                pDC->SetBkColor(kYellow);
            const CRect box(x, y, x + kNameBoxWidth, y - kTextHeight);
            if (!covered(box))
                DrawNameInBox(SlotName(slot), box, latinFont, japaneseFont, pDC);
        }
    }
}

std::string CChartPainter::SlotName(int slot) const
{
    const std::string* name = SlotEntry(m_doc.SlotNames(), slot);
    return name != nullptr ? *name : std::string();
}

std::string CChartPainter::SlotNumberText(int slot) const
{
    const std::uint16_t* number = SlotEntry(m_doc.SlotNumbers(), slot);
    return number != nullptr ? CPedigreeDoc::NumberText(static_cast<std::int16_t>(*number)) : std::string();
}

std::uint8_t CChartPainter::IsSlotRepeated(int slot) const
{
    const std::uint8_t* repeated = SlotEntry(m_doc.SlotRepeated(), slot);
    return repeated != nullptr ? *repeated : 0;
}
