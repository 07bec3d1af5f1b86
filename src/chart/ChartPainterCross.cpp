// The cross panel: a title box naming the topic and, when the pedigree has
// crosses, a framed list of them over the upper part of the chart.
#include "ChartPainter.h"

#include "ChartFont.h"
#include "ChartLayout.h"
#include "DeviceContext.h"
#include "PedigreeDoc.h"

#include <algorithm>
#include <cstdio>

using namespace chart;

namespace {

// At most this many crosses are listed; the list box still grows with every cross.
constexpr int kMaxCrossLines = 15;

constexpr int LineTop(int line) { return -325 - kTextHeight * line; }

// The boxes of the panel; the list box is sized from every cross, also
// those beyond the lines that are listed.
constexpr CRect TitleBox() { return CRect(300, -100, 1700, -252); }
constexpr CRect ListBox(int crosses) { return CRect(300, -300, 1700, -kTextHeight * crosses - 350); }

}  // namespace

void CChartPainter::DrawCrossList(CDC* pDC) const
{
    pDC->SetBkColor(kWhite);
    const int n = static_cast<int>(m_doc.Crosses().size());

    CChartFont latinFont(kTextHeight, m_options.latinFace, ANSI_CHARSET);
    CChartFont japaneseFont(kTextHeight, m_options.japaneseFace, SHIFTJIS_CHARSET);
    CFont* oldFont = pDC->SelectObject(&latinFont);
    // The title begins with "[", so only the byte before the name's last
    // one can choose the Japanese font here.
    std::string title = "[ " + SlotName(0);
    if (IsJapaneseName(title))
        pDC->SelectObject(&japaneseFont);
    // A foal of a trial mating has no number, and then no blank for one.
    const std::string number = SlotNumberText(0);
    title += (number.empty() ? std::string() : ' ' + number) + " : Cross List ]";
    DrawCrossFrame(n, title, pDC);

    const int lines = std::min(n, kMaxCrossLines);
    for (int k = 0; k < lines; ++k) {
        const CCrossEntry& cross = m_doc.Crosses()[static_cast<std::size_t>(k)];
        const int top = LineTop(k);
        const int bottom = top - kTextHeight;

        CFont& nameFont = IsJapaneseName(cross.m_name) ? japaneseFont : latinFont;
        pDC->SelectObject(&nameFont);
        CRect nameRect(350, top, 800, bottom);
        // A name too long for its column is drawn narrower before it is cut.
        const std::unique_ptr<CChartFont> condensed = CondensedToFit(pDC, nameFont, cross.m_name, nameRect.Width());
        if (condensed)
            pDC->SelectObject(condensed.get());
        pDC->DrawText(cross.m_name, &nameRect, DT_SINGLELINE);

        pDC->SelectObject(&latinFont);
        CRect numberRect(801, top, 1000, bottom);
        pDC->DrawText(CrossNumberText(cross.m_number), &numberRect, DT_RIGHT | DT_SINGLELINE);
        CRect percentRect(1001, top, 1250, bottom);
        pDC->DrawText(CrossPercentText(cross.m_percent), &percentRect, DT_RIGHT | DT_SINGLELINE);
        CRect patternRect(1251, top, 1650, bottom);
        pDC->DrawText(cross.m_pattern, &patternRect, DT_SINGLELINE);
    }
    pDC->SelectObject(oldFont);
}

void CChartPainter::DrawCrossFrame(int n, const std::string& title, CDC* pDC) const
{
    CPen framePen(PS_SOLID, 1, kBlack);
    CBrush shadowBrush(kBlack);
    CBrush boxBrush(kWhite);
    CBrush* oldBrush = pDC->SelectObject(&boxBrush);
    CPen* oldPen = pDC->SelectObject(&framePen);

    // Each box has its shadow 10 units to the right and below.
    const CRect titleShadow(310, -110, 1710, -262);
    pDC->FillRect(&titleShadow, &shadowBrush);
    pDC->Rectangle(TitleBox());
    CRect titleText(301, -100, 1699, -252);
    pDC->DrawText(title, &titleText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    if (n > 0) {
        const CRect list = ListBox(n);
        const CRect listShadow(310, -310, 1710, list.bottom - 10);
        pDC->FillRect(&listShadow, &shadowBrush);
        pDC->Rectangle(list);
    }

    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

std::vector<CRect> CChartPainter::CrossPanelBoxes() const
{
    std::vector<CRect> boxes{TitleBox()};
    if (!m_doc.Crosses().empty())
        boxes.push_back(ListBox(static_cast<int>(m_doc.Crosses().size())));
    return boxes;
}

std::optional<int> CChartPainter::CrossLineAt(CPoint logical, int crosses)
{
    if (logical.x < 350 || logical.x >= 1650)
        return std::nullopt;
    const int lines = std::min(crosses, kMaxCrossLines);
    for (int k = 0; k < lines; ++k)
        if (logical.y <= LineTop(k) && logical.y > LineTop(k) - kTextHeight)
            return k;
    return std::nullopt;
}

CPoint CChartPainter::LogicalPoint(CPoint device, const CRect& area)
{
    if (area.Width() <= 0 || area.Height() <= 0)
        return CPoint(-1, 1);
    return CPoint((device.x - area.left) * kWidth / area.Width(), -(device.y - area.top) * kHeight / area.Height());
}

std::string CChartPainter::CrossNumberText(std::int16_t number)
{
    return (CPedigreeDoc::NumberText(number) + ":").substr(0, 5);
}

std::string CChartPainter::CrossPercentText(std::uint16_t hundredths)
{
    char text[16];
    std::snprintf(text, sizeof text, "%6.2f", hundredths / 100.0);
    return std::string(text) + "%:";
}
