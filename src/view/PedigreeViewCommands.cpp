// The view's commands, their enabling rules and topic-move mode.
#include "PedigreeView.h"

#include "CarrierSearchDlg.h"
#include "ChartPainter.h"
#include "CoiSharesDlg.h"
#include "PopulationDlg.h"
#include "CrossVia.h"
#include "DeepChartWindow.h"
#include "EnvironmentDlg.h"
#include "FrameWnd.h"
#include "HorseNameDlg.h"
#include "InterfaceLanguage.h"
#include "LinesDlg.h"
#include "MatingPlanDlg.h"
#include "ModalRun.h"
#include "OffspringListDlg.h"
#include "OffspringSearchDlg.h"
#include "PedigreeDoc.h"
#include "RelationDlg.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TextOutputDlg.h"
#include "TopicMove.h"
#include "TrialMatingDlg.h"
#include "WinApp.h"

#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// The text goes out when OnTopicMove starts the mode, and EndMoveMode sends an empty one when it
// is over. QT_TRANSLATE_NOOP only marks a literal for the translation tools, so these constants
// still hold the Japanese source text and have to pass through AfxTranslateSjis where they are
// shown.
constexpr std::string_view kMoveModeOn = QT_TRANSLATE_NOOP("CPedigreeView", "移動先の馬をクリックして下さい");
constexpr std::string_view kCarriersOfBox = QT_TRANSLATE_NOOP("CPedigreeView", "この馬を持つ馬を検索");
constexpr std::string_view kRelationOfBox = QT_TRANSLATE_NOOP("CPedigreeView", "この馬との血縁関係");

// The tooltip of a cross panel line, UTF-8: the offspring the cross comes
// through, how many, and the full siblings among them.
std::string CrossViaTooltip(const CrossVia& via, const std::vector<FullSiblings>& siblings)
{
    // The whole tooltip is put together in UTF-8, since it ends in a QString. Horse names are
    // Shift-JIS and are converted one by one as they are added.
    const auto tr = [](const char* utf8) { return AfxTranslate("CPedigreeView", utf8); };
    std::string text = AfxTranslateQ("CPedigreeView", "%1 の経由").arg(QString::fromStdString(SjisToUtf8(via.name))).toStdString();
    for (const CrossOffspring& offspring : via.offspring)
        text += "\n  " + SjisToUtf8(offspring.name) +
                (offspring.sex == 'S'   ? tr(QT_TRANSLATE_NOOP("CPedigreeView", "（牡）"))
                 : offspring.sex == 'D' ? tr(QT_TRANSLATE_NOOP("CPedigreeView", "（牝）"))
                                        : tr(QT_TRANSLATE_NOOP("CPedigreeView", "（本馬）")));
    // The order of the tests matters: a balanced cross gets the first text however many lines it
    // has, so the second is left for two or more lines that are not balanced, and the third for a
    // single line.
    text += tr(QT_TRANSLATE_NOOP("CPedigreeView", "\n本数 ")) + std::to_string(via.Lines()) + tr(QT_TRANSLATE_NOOP("CPedigreeView", "："));
    text += via.Balanced()       ? tr(QT_TRANSLATE_NOOP("CPedigreeView", "牡と牝の両方を通る"))
            : via.Lines() >= 2   ? tr(QT_TRANSLATE_NOOP("CPedigreeView", "別々の産駒を通る"))
                                 : tr(QT_TRANSLATE_NOOP("CPedigreeView", "一頭の産駒だけを通る"));
    // Names are compared here as stored, in Shift-JIS, before any conversion for the tooltip.
    auto isOffspring = [&via](const std::string& name) {
        return std::any_of(via.offspring.begin(), via.offspring.end(),
                           [&name](const CrossOffspring& o) { return o.name == name; });
    };
    // The sibling pairs come from the whole pedigree, so a pair is told only when both of its
    // horses are among the offspring of this one cross.
    for (const FullSiblings& pair : siblings)
        if (isOffspring(pair.first.name) && isOffspring(pair.second.name))
            text += "\n" + AfxTranslateQ("CPedigreeView", "%1 と %2 は全きょうだい")
                                .arg(QString::fromStdString(SjisToUtf8(pair.first.name)),
                                     QString::fromStdString(SjisToUtf8(pair.second.name)))
                                .toStdString();
    return text;
}
constexpr std::string_view kShortlistBox = QT_TRANSLATE_NOOP("CPedigreeView", "候補に加える");

// How a click in a column finds its ancestor: the client height is cut into
// 16 bands, and each box of the column spans `bands` of them.
struct PickColumn {
    // Height of one box in bands: 8 gives a column of two boxes, 1 a column of sixteen.
    int bands;
    int firstSlot;
};
// Slots are numbered column by column: 1 to 2, 3 to 6, 7 to 14, 15 to 30, then from 31 on. The
// last column has the same sixteen boxes as the fourth but twice the ancestors, so it shows only
// every second slot, as chosen by fifthParent.
constexpr PickColumn kPickColumns[] = {{8, 1}, {4, 3}, {2, 7}, {1, 15}, {1, 31}};
constexpr int kBands = 16;
constexpr int kFifthColumn = 4;

// Null without an application object; callers hand the result straight to SetCursor.
HCURSOR MoveCursor()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->LoadCursor(IDC_TOPIC_CURSOR) : nullptr;
}

}  // namespace

// Commands with no update entry here, such as ID_RELATION, ID_CARRIER_SEARCH or ID_POPULATION, are
// not disabled by this map, so their handlers have to work before any horse is chosen and while
// the cross panel is shown. The name box menu's ids are missing on purpose of its design:
// OnRButtonDown handles them itself.
BEGIN_MESSAGE_MAP(CPedigreeView, CView)
    ON_COMMAND(ID_PEDIGREE_OPEN, OnPedigreeOpen)
    ON_COMMAND(ID_TEXT_OUTPUT, OnTextOutput)
    ON_UPDATE_COMMAND_UI(ID_TEXT_OUTPUT, OnUpdateTextOutput)
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND(ID_TOPIC_MOVE, OnTopicMove)
    ON_COMMAND(ID_END_TOPIC_MOVE, OnEndTopicMove)
    ON_UPDATE_COMMAND_UI(ID_END_TOPIC_MOVE, OnUpdateEndTopicMove)
    ON_COMMAND(ID_TOPIC_BACK, OnTopicBack)
    ON_UPDATE_COMMAND_UI(ID_TOPIC_BACK, OnUpdateTopicBack)
    ON_UPDATE_COMMAND_UI(ID_TOPIC_MOVE, OnUpdateTopicMove)
    ON_COMMAND(ID_FIFTH_SIDE, OnFifthSide)
    ON_UPDATE_COMMAND_UI(ID_FIFTH_SIDE, OnUpdateFifthSide)
    ON_COMMAND(ID_SHOW_CROSS, OnShowCross)
    ON_UPDATE_COMMAND_UI(ID_SHOW_CROSS, OnUpdateShowCross)
    ON_COMMAND(ID_OFFSPRING_SEARCH, OnOffspringSearch)
    ON_UPDATE_COMMAND_UI(ID_OFFSPRING_SEARCH, OnUpdateOffspringSearch)
    ON_COMMAND(ID_ENVIRONMENT, OnEnvironment)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateChartOut)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateChartOut)
    ON_COMMAND(ID_SAVE_IMAGE, OnSaveImage)
    ON_UPDATE_COMMAND_UI(ID_SAVE_IMAGE, OnUpdateChartOut)
    ON_COMMAND(ID_TRIAL_MATING, OnTrialMating)
    ON_COMMAND(ID_DEEP_CHART, OnDeepChart)
    ON_UPDATE_COMMAND_UI(ID_DEEP_CHART, OnUpdateChartOut)
    ON_COMMAND(ID_DUMP_CSV, OnDumpCsv)
    ON_UPDATE_COMMAND_UI(ID_DUMP_CSV, OnUpdateDumpCsv)
    ON_COMMAND(ID_CHECK_DATABASE, OnCheckDatabase)
    ON_COMMAND(ID_LINES, OnLines)
    ON_UPDATE_COMMAND_UI(ID_LINES, OnUpdateLines)
    ON_COMMAND(ID_MATING_PLAN, OnMatingPlan)
    ON_UPDATE_COMMAND_UI(ID_MATING_PLAN, OnUpdateMatingPlan)
    ON_COMMAND(ID_CARRIER_SEARCH, OnCarrierSearch)
    ON_COMMAND(ID_COI_SHARES, OnCoiShares)
    ON_UPDATE_COMMAND_UI(ID_COI_SHARES, OnUpdateCoiShares)
    ON_COMMAND(ID_POPULATION, OnPopulation)
    ON_COMMAND(ID_RELATION, OnRelation)
    ON_COMMAND(ID_SHORTLIST, OnShortlist)
    ON_COMMAND(ID_MATING_GRID, OnMatingGrid)
    ON_UPDATE_COMMAND_UI(ID_MATING_GRID, OnUpdateDesk)
    ON_COMMAND(ID_MATING_COMPARE, OnMatingCompare)
    ON_UPDATE_COMMAND_UI(ID_MATING_COMPARE, OnUpdateDesk)
END_MESSAGE_MAP()

std::optional<int> CPedigreeView::SlotAtPoint(CPoint point, const CRect& client, int fifthParent)
{
    const int width = client.Width();
    const int height = client.Height();
    // A click on the right or bottom edge counts as inside.
    if (point.x == width)
        point.x = width - 1;
    if (point.y == height)
        point.y = height - 1;
    // This also protects the divisions below: with an empty client area, a point at 0 has just
    // become -1 and any other point fails one of these tests. What passes gives a column of 0 to 4
    // and a band of 0 to 15.
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height)
        return std::nullopt;
    // Multiplying before dividing keeps this exact in integers. In a client of 1000 x 800, the
    // point (250, 500) gives column 1 and band 10, hence row 10 / 4 = 2 and slot 3 + 2 = 5.
    const int column = 5 * point.x / width;
    const int band = kBands * point.y / height;
    const PickColumn& pick = kPickColumns[column];
    const int row = band / pick.bands;
    // In the fifth column sire and dam slots alternate, hence the step of two. The point (850,
    // 410) in 1000 x 800 gives column 4 and row 8, so slot 31 + 16 = 47 with the sires shown and
    // 48 with the dams.
    return column == kFifthColumn ? pick.firstSlot + 2 * row + fifthParent : pick.firstSlot + row;
}

void CPedigreeView::OnPedigreeOpen()
{
    CPedigreeDoc* doc = GetDocument();
    CHorseNameDlg dialog(doc, this);
    const int result = dialog.DoModal();
    // Told before the result is looked at, because a report may have been written in a dialog that
    // was then cancelled.
    ShowWrittenReport(dialog.m_writtenReport);
    if (result != IDOK)
        return;
    doc->OpenPedigree(*dialog.m_chosen);
    // A newly opened horse is shown as a plain chart, without the panel of the former topic.
    m_bShowCross = 0;
}

void CPedigreeView::OnTextOutput()
{
    CPedigreeDoc* doc = GetDocument();
    // value() throws when there is no topic; OnUpdateTextOutput keeps the command disabled until a
    // horse has been chosen.
    CTextOutputDlg dialog(SlotName(0), doc, doc->CurrentTopic().value(), nullptr);
    dialog.DoModal();
    ShowWrittenReport(dialog.m_writtenReport);
}

void CPedigreeView::OnUpdateTextOutput(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bLoaded != 0 && m_bShowCross != 1);
}

void CPedigreeView::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    // The capture is held during topic-move mode. The cursor is set again at each move, and the
    // tooltip is left alone.
    if (GetCapture() == this) {
        SetCursor(MoveCursor());
        return;
    }
    // Over a line of the cross panel, the tooltip tells whom the cross comes through.
    std::string tooltip;
    CPedigreeDoc* doc = GetDocument();
    if (m_bLoaded != 0 && m_bShowCross == 1) {
        CRect client;
        GetClientRect(&client);
        const int crosses = static_cast<int>(doc->Crosses().size());
        // The count of crosses limits which panel lines can be hit; the point is first turned from
        // client pixels into the chart's logical units.
        if (const std::optional<int> line = CChartPainter::CrossLineAt(CChartPainter::LogicalPoint(point, client), crosses)) {
            // The index of the panel line is used directly as an index into this list, so both
            // must keep the same order. The size test covers a list that is shorter than the
            // panel.
            const std::vector<CrossVia> via = ComputeCrossVia(doc->Pedigree());
            if (static_cast<std::size_t>(*line) < via.size())
                tooltip = CrossViaTooltip(via[static_cast<std::size_t>(*line)], FindFullSiblings(doc->Database(), doc->Pedigree()));
        }
    }
    // Set only when the text differs, as mouse moves come in quick succession. Off the lines the
    // text is empty, which removes the former tooltip.
    if (QWidget* widget = GetSafeHwnd(); widget != nullptr && widget->toolTip() != QString::fromStdString(tooltip))
        widget->setToolTip(QString::fromStdString(tooltip));
}

void CPedigreeView::OnRButtonDown(UINT /*nFlags*/, CPoint point)
{
    // In topic-move mode a right click means cancel, so no menu opens.
    if (m_bMoveMode != 0) {
        EndMoveMode();
        return;
    }
    // A name box of the chart offers to search the horses that carry its
    // ancestor; under the cross panel there are no boxes to offer.
    if (m_bLoaded == 0 || m_bShowCross != 0)
        return;
    CRect client;
    GetClientRect(&client);
    const std::optional<int> slot = SlotAtPoint(point, client, m_fifthParent);
    const std::vector<std::uint32_t>& offsets = GetDocument()->SlotOffsets();
    // A box whose offset is 0 has no record to search for, so it gets no menu.
    if (!slot || *slot < 1 || static_cast<std::size_t>(*slot) >= offsets.size() ||
        offsets[static_cast<std::size_t>(*slot)] == 0)
        return;
    // An offset is unique only within its record file; the slot's category tells which file it
    // belongs to.
    const HorseRef ancestor = HorseRef::AtOffset(CPedigree::SlotCategory(*slot), offsets[static_cast<std::size_t>(*slot)]);
    // The items keep views of their texts.
    const std::string texts[] = {AfxTranslateSjis("CPedigreeView", kCarriersOfBox), AfxTranslateSjis("CPedigreeView", kRelationOfBox),
                                 AfxTranslateSjis("CPedigreeView", kShortlistBox)};
    const PopupMenuItem items[] = {
        {ID_CARRIERS_OF_BOX, texts[0]}, {ID_RELATION_OF_BOX, texts[1]}, {ID_SHORTLIST_ADD_BOX, texts[2]}};
    // The chosen id comes back as the return value. A value that matches none of the three items
    // does nothing.
    const UINT chosen = AfxTrackPopupMenu(GetSafeHwnd(), GetSafeHwnd()->mapToGlobal(QPoint(point.x, point.y)), items);
    if (chosen == ID_CARRIERS_OF_BOX)
        SearchCarriers(ancestor);
    else if (chosen == ID_RELATION_OF_BOX)
        ShowRelation(TopicHorse(), ancestor);
    else if (chosen == ID_SHORTLIST_ADD_BOX)
        AddToShortlist(ancestor);
}

void CPedigreeView::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    if (m_bMoveMode == 0)
        return;
    // The mode ends before anything else, so that the mouse is released when the question opens
    // and every way out below, a click outside the chart or a "no" included, leaves the mode off.
    EndMoveMode();
    CRect client;
    GetClientRect(&client);
    const std::optional<int> slot = SlotAtPoint(point, client, m_fifthParent);
    if (!slot)
        return;
    CPedigreeDoc* doc = GetDocument();
    if (MessageBox(TopicMoveQuestion(SlotName(*slot)), AfxTranslateSjis("CPedigreeView", kTopicMoveCaption), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    doc->MoveTopicTo(*slot);
    AfxMessageBeep(0);
}

void CPedigreeView::OnTopicMove()
{
    // With the capture held, clicks outside the client area reach the view too and can end the
    // mode. OnMouseMove also relies on it to keep the cursor.
    SetCapture();
    SetCursor(MoveCursor());
    m_bMoveMode = 1;
    ShowMessage(AfxTranslateSjis("CPedigreeView", kMoveModeOn));
}

void CPedigreeView::OnEndTopicMove()
{
    // Outside the mode, EndMoveMode would still send its empty text and wipe whatever message is
    // being shown.
    if (m_bMoveMode == 1)
        EndMoveMode();
}

void CPedigreeView::OnUpdateEndTopicMove(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bMoveMode == 1);
}

void CPedigreeView::OnUpdateTopicMove(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bLoaded == 1 && m_bShowCross != 1);
}

void CPedigreeView::OnTopicBack()
{
    CPedigreeDoc* doc = GetDocument();
    // The current topic is itself an entry of the history, so going back takes at least two.
    // OnUpdateTopicBack applies the same limit.
    if (doc->HistorySize() < 2)
        return;
    doc->StepBack();
}

void CPedigreeView::OnUpdateTopicBack(CCmdUI* pCmdUI)
{
    const CPedigreeDoc* doc = GetDocument();
    pCmdUI->Enable(doc != nullptr && doc->HistorySize() > 1 && m_bShowCross != 1);
}

void CPedigreeView::OnFifthSide()
{
    m_fifthParent = m_fifthParent == 0 ? 1 : 0;
    NotifyStatusChanged();
    CRect client;
    GetClientRect(&client);
    // Only the fifth column changes.
    const CRect fifthColumn(static_cast<int>(client.Width() * 0.8), 0, client.Width(), client.Height());
    // The left edge is rounded down, so no strip of the column is missed: at a width of 1003 the
    // rectangle starts at 802, while SlotAtPoint counts the fifth column from 803.
    InvalidateRect(&fifthColumn, TRUE);
}

void CPedigreeView::OnUpdateFifthSide(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bLoaded == 1 && m_bShowCross != 1);
}

void CPedigreeView::OnShowCross()
{
    if (m_bShowCross == 1) {
        m_bShowCross = 0;
        // Erases the background as well, so that nothing of the panel remains around the chart.
        Invalidate(TRUE);
        return;
    }
    // The topic stays while the panel is shown: a topic-move mode begun
    // before ends here, so that no pick changes the topic under its crosses.
    if (m_bMoveMode == 1)
        EndMoveMode();
    m_bShowCross = 1;
    // The chart is drawn again over itself and the panel on top.
    Invalidate(FALSE);
}

void CPedigreeView::OnUpdateShowCross(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bLoaded == 1);
}

void CPedigreeView::OnOffspringSearch()
{
    CPedigreeDoc* doc = GetDocument();
    // Two dialogs in a row, the search and then the list of what it found. Cancelling either one
    // leaves the topic as it is.
    COffspringSearchDlg search(doc->Profile(), SlotName(0), nullptr);
    if (search.DoModal() != IDOK)
        return;
    COffspringListDlg list(doc, this);
    const int result = list.DoModal();
    ShowWrittenReport(list.m_writtenReport);
    if (result != IDOK)
        return;
    doc->MoveTopicToHorse(*list.m_chosen);
}

void CPedigreeView::OnUpdateOffspringSearch(CCmdUI* pCmdUI)
{
    // A trial mating's foal has no offspring.
    const CPedigreeDoc* doc = GetDocument();
    pCmdUI->Enable(m_bLoaded == 1 && m_bShowCross != 1 && doc != nullptr && !doc->IsTrialMating());
}

void CPedigreeView::OnEnvironment()
{
    CEnvironmentDlg dialog(GetDocument(), this);
    // The listener is optional, and calling an empty std::function would throw.
    if (dialog.DoModal() == IDOK && m_filesReopenedListener)
        m_filesReopenedListener();
}

void CPedigreeView::OnTrialMating()
{
    CPedigreeDoc* doc = GetDocument();
    CTrialMatingDlg dialog(doc, this);
    if (dialog.DoModal() != IDOK)
        return;
    doc->OpenTrialMating(dialog.m_mating);
    m_bShowCross = 0;
}

void CPedigreeView::OnCarrierSearch()
{
    SearchCarriers(std::nullopt);
}

void CPedigreeView::SearchCarriers(std::optional<HorseRef> ancestor)
{
    // Without arguments all three record files are checked. The user has already been told why
    // when this returns false, so the handler just stops.
    if (!WholeBookFilesHoldRecords())
        return;
    CCarrierSearchDlg dialog(GetDocument(), ancestor, this);
    if (dialog.DoModal() == IDOK)
        OpenFoundHorse(dialog.m_chosen);
}

void CPedigreeView::OnRelation()
{
    ShowRelation(TopicHorse(), std::nullopt);
}

std::optional<HorseRef> CPedigreeView::TopicHorse()
{
    if (m_bLoaded != 1)
        return std::nullopt;
    return GetDocument()->TopicHorse();
}

// The right-click menu can pass an empty first horse with the box's ancestor second; they are then
// swapped, so the dialog gets the ancestor first and nothing second. With both empty the swap
// changes nothing.
void CPedigreeView::ShowRelation(std::optional<HorseRef> first, std::optional<HorseRef> second)
{
    // A trial mating's foal is no horse of the files: the box's horse goes first.
    if (!first)
        std::swap(first, second);
    CRelationDlg dialog(GetDocument(), first, second, this);
    if (dialog.DoModal() == IDOK)
        OpenFoundHorse(dialog.m_chosen);
}

void CPedigreeView::OnCoiShares()
{
    // Only the parents' files are needed here, so an empty file of active horses does not stop the
    // command.
    if (!WholeBookFilesHoldRecords({Category::stallion, Category::broodmare}))
        return;
    CCoiSharesDlg dialog(GetDocument(), this);
    if (dialog.DoModal() == IDOK)
        OpenFoundHorse(dialog.m_chosen);
}

void CPedigreeView::OnPopulation()
{
    CPopulationDlg dialog(GetDocument(), this);
    if (dialog.DoModal() == IDOK)
        OpenFoundHorse(dialog.m_chosen);
}

void CPedigreeView::OnUpdateCoiShares(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bLoaded == 1);
}

void CPedigreeView::OpenFoundHorse(HorseRef horse)
{
    CPedigreeDoc* doc = GetDocument();
    // As a topic move: the former topic stays in the history; the document
    // tells the view (OnUpdate).
    if (m_bLoaded == 1)
        doc->MoveTopicToHorse(horse);
    else
        doc->OpenPedigree(horse);
    // Some of the searches that end here can be started with the cross panel up, so it is taken
    // down for the new topic.
    m_bShowCross = 0;
}

void CPedigreeView::OnMatingPlan()
{
    CPedigreeDoc* doc = GetDocument();
    if (!WholeBookFilesHoldRecords({Category::stallion, Category::broodmare}))
        return;
    // Made at the first use and kept by the view. The dialog gets a plain pointer to it, which
    // stays valid because the dialog is gone when this handler returns.
    if (!m_planState)
        m_planState = std::make_unique<MatingPlanState>();
    CMatingPlanDlg dialog(doc, this, m_planState.get());
    if (dialog.DoModal() != IDOK)
        return;
    // The mating has to be the topic before ExplainTopic runs, since that explains the topic just
    // opened.
    ShowChosenMating(dialog.m_mating);
    if (dialog.m_bExplain)
        ExplainTopic();
}

void CPedigreeView::OnUpdateMatingPlan(CCmdUI* pCmdUI)
{
    // The candidates are the records of both parents' files.
    const CPedigreeDoc* doc = GetDocument();
    // This asks only whether the files are open. Whether they hold a record is checked in
    // OnMatingPlan, where the user can be told.
    pCmdUI->Enable(doc != nullptr && doc->Database().IsOpen(Category::stallion) &&
                   doc->Database().IsOpen(Category::broodmare));
}

CDeepChartWindow* CPedigreeView::DeepChartWindow() const
{
    return m_deepChart.data();
}

void CPedigreeView::OnDeepChart()
{
    // One window at most: while it is open, the command only brings it to the front. The QPointer
    // turns null by itself when the window is destroyed, and the next call makes a new one.
    if (m_deepChart == nullptr) {
        // A window of its own over the chart's, closed with it.
        m_deepChart = new CDeepChartWindow(
            *GetDocument(), [this] { return PictureOptions(); },
            [this](unsigned id) {
                // The frame is looked up at each call, and a command is dropped when there is
                // none.
                if (CFrameWnd* frame = GetParentFrame())
                    frame->RunCommand(id);
            },
            GetSafeHwnd()->window());
        // Without this, closing would merely hide the window and the pointer would never become
        // null.
        m_deepChart->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_deepChart->show();
    m_deepChart->raise();
    m_deepChart->activateWindow();
}

void CPedigreeView::OnLines()
{
    CPedigreeDoc* doc = GetDocument();
    if (!WholeBookFilesHoldRecords())
        return;
    CLinesDlg dialog(doc, this);
    if (dialog.DoModal() != IDOK)
        return;
    // As a topic move: the former topic stays in the history.
    doc->MoveTopicToHorse(dialog.m_chosen);
}

void CPedigreeView::OnUpdateLines(CCmdUI* pCmdUI)
{
    // A trial mating's foal has no record, so no line of its own.
    const CPedigreeDoc* doc = GetDocument();
    pCmdUI->Enable(m_bLoaded == 1 && m_bShowCross != 1 && doc != nullptr && !doc->IsTrialMating());
}

void CPedigreeView::EndMoveMode()
{
    // The ways out of topic-move mode in this code all come through here, so that capture, flag
    // and message are reset together.
    ReleaseCapture();
    m_bMoveMode = 0;
    ShowMessage({});
}

void CPedigreeView::ShowWrittenReport(const std::string& path)
{
    // An empty path means no report was written, and passing it on would clear the current
    // message. Characters that Shift-JIS lacks may be lost, which affects only the text shown, not
    // the file.
    if (!path.empty())
        ShowMessage(Utf8ToSjisLossy(path));
}
