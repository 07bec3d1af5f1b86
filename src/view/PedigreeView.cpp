// The view's set-up, the chart and the texts of the status panes.
#include "PedigreeView.h"

#include "ChartFont.h"
#include "ChartLayout.h"
#include "DeviceContext.h"
#include "PedigreeDoc.h"
#include "ProfileKeys.h"
#include "ShiftJis.h"
#include "Profile.h"
#include "WinApp.h"

#include <string_view>
#include <utility>
#include <vector>

using namespace chart;

namespace {

constexpr std::string_view kDefaultEngFont = "Arial";
constexpr std::string_view kDefaultJpnFont = "ＭＳ 明朝";

// The texts of the status panes.
constexpr std::string_view kFifthSires = "５代目 [父]";
constexpr std::string_view kFifthDams = "５代目 [母]";
constexpr std::string_view kBackArrow = "← ";
constexpr std::string_view kCategoryWords[] = {"種牡馬", "繁殖馬", "現役馬"};

constexpr int kNameBoxWidth = 380;

// A column of ancestor boxes. Its height is shared equally among
// shares / 2 boxes, each box centred on the middle of its share.
struct AncestorColumn {
    int shares;
    int firstSlot;
    int slotStride;  // 2 in the fifth column, which shows one parent of each pair
    bool numbered;   // the display number stands under the name
};
constexpr AncestorColumn kAncestorColumns[] = {
    {4, 1, 1, true},
    {8, 3, 1, true},
    {16, 7, 1, false},
    {32, 15, 1, false},
    {32, 31, 2, false},
};

// Reads a face name; a missing or empty value is repaired with the default.
std::string ReadFontFace(IProfile& profile, std::string_view key, std::string_view fallback)
{
    std::string face = profile.GetString(kEnvironSection, key, "");
    if (face.empty()) {
        profile.WriteString(kEnvironSection, key, fallback);
        face = fallback;
    }
    return face;
}

// The slot's element, or null for a slot the document does not hold.
template <class T>
const T* SlotEntry(const std::vector<T>& entries, int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= entries.size())
        return nullptr;
    return &entries[static_cast<std::size_t>(slot)];
}

}  // namespace

CPedigreeView::CPedigreeView(IProfile& profile)
    : m_strEngFont(ReadFontFace(profile, kEngFontKey, kDefaultEngFont)),
      m_strJpnFont(ReadFontFace(profile, kJpnFontKey, FixedSjis(kDefaultJpnFont)))
{
}

CPedigreeView::~CPedigreeView() = default;

CPedigreeDoc* CPedigreeView::GetDocument() const
{
    return static_cast<CPedigreeDoc*>(CView::GetDocument());
}

BOOL CPedigreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The scaled chart needs a whole repaint whenever the size changes.
    CWinApp* app = AfxGetApp();
    cs.windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW,
                                         app != nullptr ? app->LoadStandardCursor(IDC_ARROW) : nullptr,
                                         kWhite);
    return CView::PreCreateWindow(cs);
}

void CPedigreeView::OnPrepareDC(CDC* pDC, CPrintInfo* /*pInfo*/)
{
    CRect client;
    GetClientRect(&client);
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(kWidth, kHeight);
    pDC->SetViewportExt(client.Width(), -client.Height());
    pDC->SetViewportOrg(0, 0);
}

void CPedigreeView::OnDraw(CDC* pDC)
{
    if (m_bLoaded == 0)
        return;

    CChartFont latinFont(kTextHeight, m_strEngFont, ANSI_CHARSET);
    CChartFont japaneseFont(kTextHeight, m_strJpnFont, SHIFTJIS_CHARSET);
    CFont* oldFont = pDC->SelectObject(&latinFont);
    const std::string topicName = SlotName(0);
    if (IsJapaneseName(topicName))
        pDC->SelectObject(&japaneseFont);
    DrawChartGrid(topicName + ' ' + SlotNumberText(0), pDC);
    DrawAncestorColumns(pDC, latinFont, japaneseFont);
    pDC->SelectObject(oldFont);

    if (m_bShowCross == 1)
        DrawCrossList(pDC);
}

void CPedigreeView::DrawChartGrid(const std::string& label, CDC* pDC)
{
    CPen thickLinePen(PS_SOLID, 7, kBlue);
    CPen thinLinePen(PS_SOLID, 1, kBlue);
    CPen dottedLinePen(PS_DOT, 1, kBlue);
    CPen framePen(PS_SOLID, 1, kBlack);
    CBrush shadowBrush(kBlack);
    CBrush boxBrush(kWhite);

    CPen* oldPen = pDC->SelectObject(&framePen);
    auto horizontalLine = [pDC](int y, int fromX) {
        pDC->MoveTo(fromX, y);
        pDC->LineTo(kWidth, y);
    };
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

    CBrush* oldBrush = pDC->SelectObject(&boxBrush);
    pDC->SelectObject(&framePen);
    const int labelWidth = pDC->GetTextExtent(label).cx;
    const CRect shadow(30, -973, labelWidth + 70, -1095);
    pDC->FillRect(&shadow, &shadowBrush);
    pDC->Rectangle(20, -963, labelWidth + 60, -1085);
    pDC->TextOut(40, -973, label);

    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CPedigreeView::DrawAncestorColumns(CDC* pDC, CFont& latinFont, CFont& japaneseFont)
{
    for (int column = 0; column < kColumns; ++column) {
        const AncestorColumn& layout = kAncestorColumns[column];
        const int x = 10 + kColumnWidth * column;
        const int firstY = -kHeight / layout.shares + 51;
        const int step = -2 * kHeight / layout.shares;
        const int sideOffset = layout.slotStride == 2 ? m_fifthParent : 0;
        for (int row = 0; row < layout.shares / 2; ++row) {
            const int y = firstY + row * step;
            const int slot = layout.firstSlot + layout.slotStride * row + sideOffset;
            pDC->SelectObject(&latinFont);
            pDC->SetBkColor(kWhite);
            if (layout.numbered) {
                const std::string number = SlotNumberText(slot);
                if (!number.empty())
                    pDC->TextOut(x + kTextHeight, y - kTextHeight, number);
            }
            const std::string name = SlotName(slot);
            if (IsJapaneseName(name))
                pDC->SelectObject(&japaneseFont);
            if (IsSlotRepeated(slot) == 1)
                pDC->SetBkColor(kYellow);
            const CRect box(x, y, x + kNameBoxWidth, y - kTextHeight);
            pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &box, name);
        }
    }
}

std::string CPedigreeView::SlotName(int slot) const
{
    const CPedigreeDoc* doc = GetDocument();
    const std::string* name = doc != nullptr ? SlotEntry(doc->SlotNames(), slot) : nullptr;
    return name != nullptr ? *name : std::string();
}

std::string CPedigreeView::SlotNumberText(int slot) const
{
    const CPedigreeDoc* doc = GetDocument();
    const std::uint16_t* number = doc != nullptr ? SlotEntry(doc->SlotNumbers(), slot) : nullptr;
    return number != nullptr ? CPedigreeDoc::NumberText(static_cast<std::int16_t>(*number)) : std::string();
}

std::uint8_t CPedigreeView::IsSlotRepeated(int slot) const
{
    const CPedigreeDoc* doc = GetDocument();
    const std::uint8_t* repeated = doc != nullptr ? SlotEntry(doc->SlotRepeated(), slot) : nullptr;
    return repeated != nullptr ? *repeated : 0;
}

ChartStatus CPedigreeView::StatusTexts() const
{
    ChartStatus status;
    status.fifthSide = FixedSjis(m_fifthParent == 0 ? kFifthSires : kFifthDams);
    const CPedigreeDoc* doc = GetDocument();
    if (doc == nullptr)
        return status;
    const std::size_t history = doc->HistoryNames().size();
    status.previousTopic =
        history < 2 ? std::string(25, ' ') : FixedSjis(kBackArrow) + doc->HistoryNames()[history - 2];
    const int category = doc->TopicCategory();
    if (category >= 0 && category <= 2)
        status.category = FixedSjis(kCategoryWords[category]);
    return status;
}

void CPedigreeView::SetStatusListener(std::function<void(const ChartStatus&)> listener)
{
    m_statusListener = std::move(listener);
}

void CPedigreeView::NotifyStatusChanged()
{
    if (m_bLoaded != 0 && m_statusListener)
        m_statusListener(StatusTexts());
}
