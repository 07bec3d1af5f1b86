#include "MatingPlanDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "HandlerGuard.h"
#include "HorseName.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportCsv.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "TypedName.h"


#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

namespace {

// How long the dialog waits for the ranking before it is first drawn; a
// ranking that takes longer shows its progress instead.
constexpr int kWaitBeforeDrawingMs = 250;
constexpr std::string_view kComputing = "計算中";
constexpr std::string_view kHorses = "頭";

constexpr ReportColumn kColumns[] = {
    {"順位", 26, true},     {"馬名", 96},           {"F 5代", 38, true}, {"F 全代", 38, true},
    {"クロス数", 34, true}, {"新クロス", 34, true}, {"主なクロス", 96},
};

constexpr DialogControl kControls[] = {
    {IDC_PLAN_STALLION, ControlKind::autoRadioButton, "種牡馬", WS_GROUP | WS_TABSTOP, 8, 8, 40, 10},
    {IDC_PLAN_BROODMARE, ControlKind::autoRadioButton, "繁殖牝馬", 0, 50, 8, 48, 10},
    {IDC_STATIC, ControlKind::staticText, "馬名", SS_LEFT, 104, 9, 20, 8},
    {IDC_PLAN_NAME, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 126, 7, 100, 12},
    {IDOK, ControlKind::defPushButton, "表示", WS_TABSTOP, 232, 6, 44, 14},
    {IDC_PLAN_NAME_LIST, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, 126,
     21, 100, 34},
    {IDC_STATIC, ControlKind::staticText, "F 全代", SS_LEFT, 8, 62, 24, 8},
    {IDC_PLAN_MAX_ALL, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 34, 60, 30, 12},
    {IDC_STATIC, ControlKind::staticText, "% 以下", SS_LEFT, 66, 62, 26, 8},
    {IDC_STATIC, ControlKind::staticText, "F 5代", SS_LEFT, 94, 62, 22, 8},
    {IDC_PLAN_MAX_FIVE, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 118, 60, 30, 12},
    {IDC_STATIC, ControlKind::staticText, "% 以下", SS_LEFT, 150, 62, 26, 8},
    {IDC_STATIC, ControlKind::staticText, "馬名", SS_LEFT, 178, 62, 18, 8},
    {IDC_PLAN_CONTAINS, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 198, 60, 60, 12},
    {IDC_STATIC, ControlKind::staticText, "を含む", SS_LEFT, 260, 62, 26, 8},
    {IDC_PLAN_COUNT, ControlKind::staticText, "", SS_LEFT, 8, 76, 200, 8},
    {IDC_PLAN_LIST, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 88, 330, 150, 0, kColumns},
    {IDC_PLAN_OPEN, ControlKind::pushButton, "試験配合", WS_TABSTOP, 150, 244, 56, 14},
    {IDC_PLAN_SAVE, ControlKind::pushButton, "保存...", WS_TABSTOP, 214, 244, 56, 14},
    {IDCANCEL, ControlKind::pushButton, "閉じる", WS_TABSTOP, 282, 244, 56, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_MATING_PLAN,
    .x = 10, .y = 10, .cx = 346, .cy = 264,
    .caption = "配合検討",
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
};

// What the coefficient columns' headers say when the mouse rests on them.
std::string_view ColumnTip(int column)
{
    switch (column) {
    case CMatingPlanRows::Column::fiveGenerations:
        return "5代: 試験配合と同じ、5代までの血統による近交係数";
    case CMatingPlanRows::Column::allGenerations:
        return "全代: ファイルにあるすべての世代による近交係数。世代の重なる血統では 30代 の係数と異なります";
    case CMatingPlanRows::Column::newCrossCount:
        return "新クロス: この配合でできるクロス (父方と母方の両方にいる祖先) の数";
    default:
        return {};
    }
}

// Shows ColumnTip for the header section under the mouse.
class CColumnTips : public QObject {
public:
    explicit CColumnTips(QHeaderView* header) : QObject(header), m_header(header)
    {
        header->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::string_view tip = ColumnTip(m_header->logicalIndexAt(help->pos()));
        if (tip.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())),
                               m_header);
        return true;
    }

private:
    QHeaderView* m_header;
};

// A per cent limit as typed (full-width digits too); nothing for an empty
// box, false for a text that is no number.
bool ParsePercent(const std::string& typed, std::optional<double>& limit)
{
    const std::string text = ConvertTypedName(typed);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        limit.reset();
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str() + first, &end);
    while (*end == ' ')
        ++end;
    if (*end != '\0' || !(value >= 0))
        return false;
    limit = value;
    return true;
}

}  // namespace

void CMatingPlanRows::SetPlan(const CHorseDatabase* database, const CMatingPlan* plan, std::vector<std::size_t> ranking)
{
    m_database = database;
    m_plan = plan;
    m_ranking = std::move(ranking);
    m_rankOf.assign(m_ranking.size(), 0);
    for (std::size_t position = 0; position < m_ranking.size(); ++position)
        m_rankOf[m_ranking[position]] = static_cast<std::uint32_t>(position + 1);
    m_visible = m_ranking;
}

void CMatingPlanRows::SetFilter(const MatingFilter& filter)
{
    if (!filter.maxAllPercent && !filter.maxFivePercent && filter.nameContains.empty()) {
        m_visible = m_ranking;
        return;
    }
    m_visible.clear();
    for (const std::size_t i : m_ranking)
        if (PassesFilter(*m_database, m_plan->Candidates()[i], filter))
            m_visible.push_back(i);
}

const MatingCandidate& CMatingPlanRows::Candidate(int row) const
{
    return m_plan->Candidates()[m_visible.at(static_cast<std::size_t>(row))];
}

std::string CMatingPlanRows::CellText(int row, int column) const
{
    const std::size_t index = m_visible.at(static_cast<std::size_t>(row));
    const MatingCandidate& candidate = m_plan->Candidates()[index];
    switch (column) {
    case Column::rank: return std::to_string(m_rankOf[index]);
    case Column::name: return PedigreeName(m_database->StoredName(candidate.horse));
    case Column::fiveGenerations: return PercentText(candidate.fiveGenerations);
    case Column::allGenerations: return PercentText(candidate.allGenerations);
    case Column::crossCount: return std::to_string(candidate.crossCount);
    case Column::newCrossCount: return std::to_string(candidate.newCrossCount);
    case Column::strongestCross: return StrongestCrossText(*m_database, candidate);
    default: return {};
    }
}

bool CMatingPlanRows::HasOwnOrder(int column) const
{
    return column != Column::name && column != Column::strongestCross;
}

int CMatingPlanRows::CompareRows(int column, int a, int b) const
{
    const std::size_t i = m_visible.at(static_cast<std::size_t>(a));
    const std::size_t j = m_visible.at(static_cast<std::size_t>(b));
    const MatingCandidate& x = m_plan->Candidates()[i];
    const MatingCandidate& y = m_plan->Candidates()[j];
    auto byOrder = [&](CMatingPlan::Order order) {
        return RanksBefore(x, y, order) ? -1 : RanksBefore(y, x, order) ? 1 : 0;
    };
    switch (column) {
    case Column::fiveGenerations: return byOrder(CMatingPlan::Order::fiveGenerations);
    case Column::allGenerations: return byOrder(CMatingPlan::Order::allGenerations);
    case Column::crossCount:
        if (x.crossCount != y.crossCount)
            return x.crossCount < y.crossCount ? -1 : 1;
        break;
    case Column::newCrossCount:
        if (x.newCrossCount != y.newCrossCount)
            return x.newCrossCount < y.newCrossCount ? -1 : 1;
        break;
    default: break;
    }
    return m_rankOf[i] < m_rankOf[j] ? -1 : m_rankOf[i] > m_rankOf[j] ? 1 : 0;
}

BEGIN_MESSAGE_MAP(CMatingPlanDlg, CDialog)
    ON_NM_ACTIVATE(IDC_PLAN_LIST, OnOpenMating)
    ON_BN_CLICKED(IDC_PLAN_OPEN, OnOpenMating)
    ON_BN_CLICKED(IDC_PLAN_SAVE, OnSave)
    ON_LBN_DBLCLK(IDC_PLAN_NAME_LIST, OnOK)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMatingPlanDlg::CMatingPlanDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_pDoc(pDoc),
      m_picker(*this, *pDoc, IDC_PLAN_NAME, IDC_PLAN_NAME_LIST, CHorsePicker::PickRule::selectionForItsName)
{
    if (const std::optional<HorseRef> topic = pDoc->TopicHorse(); topic && topic->category != Category::active) {
        m_nCategory = CategoryIndex(topic->category);
        m_strName = pDoc->RecordName(*topic);
    }
}

CMatingPlanDlg::~CMatingPlanDlg() = default;

CReportList& CMatingPlanDlg::List() const
{
    return static_cast<CReportList&>(*GetDlgItem(IDC_PLAN_LIST));
}

void CMatingPlanDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PLAN_STALLION, m_nCategory);
    m_picker.ExchangeName(pDX, m_strName);
    DDX_Text(pDX, IDC_PLAN_MAX_ALL, m_strMaxAll);
    DDX_Text(pDX, IDC_PLAN_MAX_FIVE, m_strMaxFive);
    DDX_Text(pDX, IDC_PLAN_CONTAINS, m_strContains);
}

BOOL CMatingPlanDlg::OnInitDialog()
{
    m_picker.Attach();
    const BOOL result = CDialog::OnInitDialog();
    new CColumnTips(List().View()->header());
    ShowCount();
    if (const std::optional<HorseRef> topic = m_pDoc->TopicHorse(); topic && topic->category != Category::active) {
        StartPlan(*topic);
        m_task.WaitFor(kWaitBeforeDrawingMs);
    }
    return result;
}

void CMatingPlanDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!ApplyFilter())
        return;
    // A radio group with no button checked names no file: nothing to look up.
    const std::optional<Category> category = CategoryFromInt(m_nCategory);
    const std::optional<HorseRef> found = category ? m_picker.Find(*category, m_strName) : std::nullopt;
    if (!found)
        return;
    const HorseRef horse = *found;
    const bool shown = m_plan && m_plan->Fixed() == horse;
    const bool coming = m_task.IsRunning() && m_pendingHorse == horse;
    if (!shown && !coming)
        StartPlan(horse);
}

void CMatingPlanDlg::OnCancel()
{
    m_task.Cancel();
    CDialog::OnCancel();
}

void CMatingPlanDlg::OnDestroy()
{
    m_task.Cancel();
}

void CMatingPlanDlg::StartPlan(HorseRef fixed)
{
    m_pendingHorse = fixed;
    const CHorseDatabase& database = m_pDoc->Database();
    m_task.Start(
        [this, &database, fixed](const CBackgroundTask::Progress& progress) {
            // A record file that fails is told on the window's thread.
            try {
                if (!m_graph)
                    m_graph = std::make_unique<CParentGraph>(database);
                auto plan = std::make_unique<CMatingPlan>(*m_graph, fixed, progress);
                if (!plan->Complete())
                    return;
                m_pendingRanking = plan->Ranking(CMatingPlan::Order::allGenerations);
                m_pending = std::move(plan);
            } catch (...) {
                m_pendingError = std::current_exception();
            }
        },
        [this](std::size_t done, std::size_t total) {
            GetDlgItem(IDC_PLAN_COUNT)->SetWindowText(FixedSjis(kComputing) + " " + std::to_string(done) + " / " +
                                                     std::to_string(total) + " " + FixedSjis(kHorses));
        },
        [this] { ShowPlan(); });
    GetDlgItem(IDC_PLAN_COUNT)->SetWindowText(FixedSjis(kComputing));
}

void CMatingPlanDlg::ShowPlan()
{
    if (m_pendingError) {
        m_pendingHorse.reset();
        ShowCount();
        AfxReportHandlerException(HandlerKind::command, std::exchange(m_pendingError, nullptr));
        return;
    }
    if (!m_pending)
        return;
    m_plan = std::move(m_pending);
    m_pendingHorse.reset();
    m_rows.SetPlan(&m_pDoc->Database(), m_plan.get(), std::move(m_pendingRanking));
    CReportList& list = List();
    list.SetRows(&m_rows);
    ApplyFilter();
}

bool CMatingPlanDlg::ApplyFilter()
{
    MatingFilter filter;
    if (!ParsePercent(m_strMaxAll, filter.maxAllPercent)) {
        AfxMessageBeep(0);
        GetDlgItem(IDC_PLAN_MAX_ALL)->SetFocus();
        return false;
    }
    if (!ParsePercent(m_strMaxFive, filter.maxFivePercent)) {
        AfxMessageBeep(0);
        GetDlgItem(IDC_PLAN_MAX_FIVE)->SetFocus();
        return false;
    }
    filter.nameContains = m_strContains;
    if (m_plan) {
        m_rows.SetFilter(filter);
        List().RowsChanged();
    }
    ShowCount();
    return true;
}

void CMatingPlanDlg::ShowCount()
{
    if (!m_plan) {
        GetDlgItem(IDC_PLAN_COUNT)->SetWindowText("");
        return;
    }
    GetDlgItem(IDC_PLAN_COUNT)->SetWindowText(
        PedigreeName(m_pDoc->Database().StoredName(m_plan->Fixed())) + "  " + std::to_string(m_rows.RowCount()) +
        " / " + std::to_string(m_rows.TotalCount()) + " " + FixedSjis(kHorses));
}

void CMatingPlanDlg::OnOpenMating()
{
    const int row = m_plan ? List().GetSelectedRow() : -1;
    if (row < 0) {
        AfxMessageBeep(0);
        return;
    }
    const MatingCandidate& candidate = m_rows.Candidate(row);
    const bool fixedIsSire = m_plan->Fixed().category == Category::stallion;
    m_mating = {fixedIsSire ? m_plan->Fixed() : candidate.horse, fixedIsSire ? candidate.horse : m_plan->Fixed()};
    m_task.Cancel();
    EndDialog(IDOK);
}

void CMatingPlanDlg::OnSave()
{
    if (!m_plan) {
        AfxMessageBeep(0);
        return;
    }
    SaveReportListAsCsv(*this, List(), kColumns, "配合検討を保存",
                        PedigreeName(m_pDoc->Database().StoredName(m_plan->Fixed())));
}
