/*
 * Ranks the possible mates of one fixed horse by the inbreeding of the foal, and lets the user
 * narrow, mark, print, save or open the result. OnOK reads the boxes, applies the filter to the
 * plan on show and, for a new horse, has StartPlan compute on the runner's thread. ShowPlan takes
 * the result over and sets the steps in order: mean kinship, rows, shortlist marks, filter, then
 * the kept list state. The rows hold indices into the plan's candidates, so ranking, filtering and
 * sorting leave the candidates themselves in place. An optional state object given by the caller
 * carries the boxes, the size and the list position from one opening to the next.
 */
#include "MatingPlanDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogResizer.h"
#include "DialogTemplate.h"
#include "HandlerGuard.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "KinshipEngine.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportListPrint.h"
#include "ReportListSave.h"
#include "ReportList.h"
#include "Resource.h"
#include "KeyToCommand.h"
#include "ShiftJis.h"
#include "ShortlistDlg.h"
#include "SjisText.h"
#include "TypedName.h"


#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <span>
#include <cstdlib>
#include <numeric>
#include <utility>

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

namespace {

constexpr std::string_view kComputing = QT_TRANSLATE_NOOP("CMatingPlanDlg", "計算中");
constexpr std::string_view kHorses = QT_TRANSLATE_NOOP("CMatingPlanDlg", "頭");
constexpr std::string_view kMarked = QT_TRANSLATE_NOOP("CMatingPlanDlg", "●");

// The entries stand in the order of CMatingPlanRows::Column, by which CellText picks its text. The
// two spans below use marked and meanKinship as lengths and so cut the table just before those
// entries; MK and the mark column therefore have to stay last, in this order.
constexpr ReportColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "順位"), 26, true},
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 96},
    {QT_TRANSLATE_NOOP("Dialog", "F 5代"), 38, true},
    {QT_TRANSLATE_NOOP("Dialog", "F 全代"), 38, true},
    {QT_TRANSLATE_NOOP("Dialog", "クロス数"), 34, true},
    {QT_TRANSLATE_NOOP("Dialog", "新クロス"), 34, true},
    {QT_TRANSLATE_NOOP("Dialog", "主なクロス"), 96},
    {"MK", 38, true},
    {QT_TRANSLATE_NOOP("Dialog", "候補"), 22},
};
// The columns that files and pages carry: the mark column is the window's own.
constexpr std::span<const ReportColumn> kWrittenColumns(kColumns, CMatingPlanRows::Column::marked);
// The columns without MK, which shows only while a group is chosen.
constexpr std::span<const ReportColumn> kPlainColumns(kColumns, CMatingPlanRows::Column::meanKinship);
// The drop-down of MK's group: none, then the groups.
constexpr std::array<std::string_view, 5> kGroupNames = {
    QT_TRANSLATE_NOOP("CMatingPlanDlg", "なし"), QT_TRANSLATE_NOOP("CMatingPlanDlg", "種牡馬"),
    QT_TRANSLATE_NOOP("CMatingPlanDlg", "繁殖牝馬"), QT_TRANSLATE_NOOP("CMatingPlanDlg", "現役馬"),
    QT_TRANSLATE_NOOP("CMatingPlanDlg", "種牡馬と繁殖牝馬")};
// One shorter than kGroupNames, whose first entry is "none": entry 2 of the drop-down, the
// broodmares, is element 1 here.
constexpr std::array kGroups = {PopulationGroup::stallions, PopulationGroup::broodmares, PopulationGroup::active,
                                PopulationGroup::breeding};

// IDC_PLAN_GROUP is an empty static text that only holds a place: AddGroupDropDown puts a combo
// box inside it.
constexpr DialogControl kControls[] = {
    {IDC_PLAN_STALLION, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "種牡馬"), WS_GROUP | WS_TABSTOP, 8, 8, 40, 10},
    {IDC_PLAN_BROODMARE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "繁殖牝馬"), 0, 50, 8, 48, 10},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "馬名"), SS_LEFT, 104, 9, 20, 8},
    {IDC_PLAN_NAME, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 126, 7, 100, 12},
    {IDOK, ControlKind::defPushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "表示"), WS_TABSTOP, 232, 6, 44, 14},
    {IDC_STATIC, ControlKind::staticText, "MK", SS_LEFT, 282, 9, 12, 8},
    {IDC_PLAN_GROUP, ControlKind::staticText, "", SS_LEFT, 294, 6, 44, 13},
    {IDC_PLAN_NAME_LIST, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, 126,
     21, 100, 34},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "F 全代"), SS_LEFT, 8, 62, 24, 8},
    {IDC_PLAN_MAX_ALL, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 34, 60, 30, 12},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "% 以下"), SS_LEFT, 66, 62, 26, 8},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "F 5代"), SS_LEFT, 94, 62, 22, 8},
    {IDC_PLAN_MAX_FIVE, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 118, 60, 30, 12},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "% 以下"), SS_LEFT, 150, 62, 26, 8},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "馬名"), SS_LEFT, 178, 62, 18, 8},
    {IDC_PLAN_CONTAINS, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 198, 60, 60, 12},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "を含む"), SS_LEFT, 260, 62, 26, 8},
    // The shortlist, a sire line, an ancestor carried.
    {IDC_PLAN_SHORTLIST_ONLY, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("CMatingPlanDlg", "候補のみ"), WS_TABSTOP, 8, 77, 42, 10},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "父系"), SS_LEFT, 52, 78, 16, 8},
    {IDC_PLAN_SIRE_LINE, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 76, 58, 12},
    {IDC_PLAN_SIRE_FOUNDER, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("CMatingPlanDlg", "始祖"), WS_TABSTOP, 130, 77, 28, 10},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "保有"), SS_LEFT, 162, 78, 16, 8},
    {IDC_PLAN_CARRIES, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 180, 76, 58, 12},
    {IDC_PLAN_CARRIES_MARE, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("CMatingPlanDlg", "牝馬"), WS_TABSTOP, 240, 77, 26, 10},
    {IDC_PLAN_CARRIES_GEN, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 268, 76, 14, 12},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("CMatingPlanDlg", "代"), SS_LEFT, 284, 78, 10, 8},
    {IDC_PLAN_CARRIES_CROSS, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("CMatingPlanDlg", "クロス"), WS_TABSTOP, 296, 77, 42, 10},
    {IDC_PLAN_COUNT, ControlKind::staticText, "", SS_LEFT, 8, 92, 200, 8},
    {IDC_PLAN_LIST, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 104, 330, 140, 0, kColumns},
    {IDC_PLAN_MARK, ControlKind::pushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "候補"), WS_TABSTOP, 8, 250, 36, 14},
    {IDC_PLAN_SHORTLIST, ControlKind::pushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "候補リスト..."), WS_TABSTOP, 46, 250, 56, 14},
    {IDC_PLAN_WHY, ControlKind::pushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "近交分析"), WS_TABSTOP, 104, 250, 44, 14},
    {IDC_PLAN_OPEN, ControlKind::pushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "試験配合"), WS_TABSTOP, 150, 250, 44, 14},
    {IDC_PLAN_PRINT, ControlKind::pushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "印刷..."), WS_TABSTOP, 196, 250, 40, 14},
    {IDC_PLAN_SAVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "保存..."), WS_TABSTOP, 238, 250, 42, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("CMatingPlanDlg", "閉じる"), WS_TABSTOP, 284, 250, 54, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_MATING_PLAN,
    .x = 10, .y = 10, .cx = 346, .cy = 270,
    .caption = QT_TRANSLATE_NOOP("CMatingPlanDlg", "配合検討"),
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
    .textContext = "CMatingPlanDlg",
};

// What the coefficient columns' headers say when the mouse rests on them.
std::string_view ColumnTip(int column)
{
    // Columns without a tip, and the -1 of a place beside the sections, get an empty text, which
    // the event filter takes as a reason to hide the tip.
    switch (column) {
    case CMatingPlanRows::Column::fiveGenerations:
        return QT_TRANSLATE_NOOP("CMatingPlanDlg", "5代: 試験配合と同じ、5代までの血統による近交係数");
    case CMatingPlanRows::Column::allGenerations:
        return QT_TRANSLATE_NOOP("CMatingPlanDlg",
                                 "全代: ファイルにあるすべての世代による近交係数。世代の重なる血統では 30代 の係数と異なります");
    case CMatingPlanRows::Column::newCrossCount:
        return QT_TRANSLATE_NOOP("CMatingPlanDlg", "新クロス: この配合でできるクロス (父方と母方の両方にいる祖先) の数");
    default:
        return {};
    }
}

// Shows ColumnTip for the header section under the mouse.
class CColumnTips : public QObject {
public:
    // The header is the parent, so Qt deletes this object together with it and the creator keeps
    // no pointer.
    explicit CColumnTips(QHeaderView* header) : QObject(header), m_header(header)
    {
        // The filter sits on the viewport, as that is the widget of a Qt scroll area that receives
        // the mouse and tool tip events.
        header->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        // The logical index is needed because OnInitDialog moves the mark column; the place on
        // screen would give the wrong tip.
        const std::string_view tip = ColumnTip(m_header->logicalIndexAt(help->pos()));
        if (tip.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), AfxTranslateQ("CMatingPlanDlg", tip),
                               m_header);
        // The event counts as handled even without a tip, so Qt shows no other for the header.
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
    // A box of nothing but spaces clears the limit and succeeds, which is different from a limit
    // of 0.
    if (first == std::string::npos) {
        limit.reset();
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str() + first, &end);
    // Spaces may follow the number, but nothing else: "6.25 " gives 6.25, while "6.25x" stops at
    // the x and is refused. For a text with no number at its start, end stays on the first
    // character and the same test refuses it.
    while (*end == ' ')
        ++end;
    // Written as a negated >= so that "nan", which strtod accepts, is refused along with negative
    // numbers. A refused text leaves limit as it was.
    if (*end != '\0' || !(value >= 0))
        return false;
    limit = value;
    return true;
}

}  // namespace

// The ranking must hold each candidate index exactly once, since it is also used to fill the
// reverse table.
void CMatingPlanRows::SetPlan(const CHorseDatabase* database, const CMatingPlan* plan, std::vector<std::size_t> ranking)
{
    m_database = database;
    m_plan = plan;
    m_ranking = std::move(ranking);
    // m_rankOf goes from candidate to rank, counted from 1. A ranking of 2, 0, 1 gives candidate 2
    // rank 1, candidate 0 rank 2 and candidate 1 rank 3.
    m_rankOf.assign(m_ranking.size(), 0);
    for (std::size_t position = 0; position < m_ranking.size(); ++position)
        m_rankOf[m_ranking[position]] = static_cast<std::uint32_t>(position + 1);
    // The whole plan is visible until SetFilter narrows it.
    m_visible = m_ranking;
}

void CMatingPlanRows::SetFilter(const MatingFilter& filter)
{
    // The limits are tested for being set and not for their value, so a limit of 0 still filters.
    const bool figures = filter.maxAllPercent || filter.maxFivePercent || !filter.nameContains.empty();
    // m_selection is used as it stands, so a new selection has to be set before this call.
    if (!figures && m_selection.PassesAll()) {
        m_visible = m_ranking;
        return;
    }
    m_visible.clear();
    // Walking the ranking, not the candidates, leaves the visible rows in rank order.
    for (const std::size_t i : m_ranking) {
        const MatingCandidate& candidate = m_plan->Candidates()[i];
        if (m_selection.Contains(candidate.horse) && (!figures || PassesFilter(*m_database, candidate, filter)))
            m_visible.push_back(i);
    }
}

const MatingCandidate& CMatingPlanRows::Candidate(int row) const
{
    // A row goes through m_visible to a candidate. The at() throws for a row that is not visible,
    // instead of reading past the end.
    return m_plan->Candidates()[m_visible.at(static_cast<std::size_t>(row))];
}

std::string CMatingPlanRows::CellText(int row, int column) const
{
    const std::size_t index = m_visible.at(static_cast<std::size_t>(row));
    const MatingCandidate& candidate = m_plan->Candidates()[index];
    switch (column) {
    // The rank is the one in the whole plan. After filtering the column can read 1, 4, 9, since
    // hidden candidates keep their ranks.
    case Column::rank: return std::to_string(m_rankOf[index]);
    case Column::name: return PedigreeName(m_database->StoredName(candidate.horse));
    case Column::fiveGenerations: return PercentText(candidate.fiveGenerations);
    case Column::allGenerations: return PercentText(candidate.allGenerations);
    case Column::crossCount: return std::to_string(candidate.crossCount);
    case Column::newCrossCount: return std::to_string(candidate.newCrossCount);
    case Column::strongestCross: return StrongestCrossText(*m_database, candidate);
    case Column::meanKinship: return PercentText(candidate.meanKinship);
    case Column::marked: return IsMarked(candidate) ? AfxTranslateSjis("CMatingPlanDlg", kMarked) : std::string();
    default: return {};
    }
}

bool CMatingPlanRows::HasOwnOrder(int column) const
{
    // The two text columns answer no; CompareRows has no comparison of names or cross texts.
    return column != Column::name && column != Column::strongestCross;
}

int CMatingPlanRows::CompareRows(int column, int a, int b) const
{
    const std::size_t i = m_visible.at(static_cast<std::size_t>(a));
    const std::size_t j = m_visible.at(static_cast<std::size_t>(b));
    const MatingCandidate& x = m_plan->Candidates()[i];
    const MatingCandidate& y = m_plan->Candidates()[j];
    // Makes a three-way result of RanksBefore by asking in both directions; 0 means that neither
    // candidate goes first.
    auto byOrder = [&](CMatingPlan::Order order) {
        return RanksBefore(x, y, order) ? -1 : RanksBefore(y, x, order) ? 1 : 0;
    };
    switch (column) {
    case Column::fiveGenerations: return byOrder(CMatingPlan::Order::fiveGenerations);
    case Column::allGenerations: return byOrder(CMatingPlan::Order::allGenerations);
    case Column::crossCount:
        if (x.crossCount != y.crossCount)
            return x.crossCount < y.crossCount ? -1 : 1;
        // Equal counts leave the switch, and the rank at the end decides.
        break;
    case Column::newCrossCount:
        if (x.newCrossCount != y.newCrossCount)
            return x.newCrossCount < y.newCrossCount ? -1 : 1;
        break;
    case Column::meanKinship:
        // Lowest first, those without one last.
        if (x.meanKinship.has_value() != y.meanKinship.has_value())
            return x.meanKinship ? -1 : 1;
        // When both lack a mean kinship the test fails and the rank decides.
        if (x.meanKinship && *x.meanKinship != *y.meanKinship)
            return *x.meanKinship < *y.meanKinship ? -1 : 1;
        break;
    default: break;
    }
    // Ranks are distinct, so two different rows never come out equal here.
    return m_rankOf[i] < m_rankOf[j] ? -1 : m_rankOf[i] > m_rankOf[j] ? 1 : 0;
}

BEGIN_MESSAGE_MAP(CMatingPlanDlg, CDialog)
    ON_NM_ACTIVATE(IDC_PLAN_LIST, OnOpenMating)
    ON_BN_CLICKED(IDC_PLAN_OPEN, OnOpenMating)
    ON_BN_CLICKED(IDC_PLAN_WHY, OnWhy)
    ON_BN_CLICKED(IDC_PLAN_PRINT, OnPrint)
    ON_BN_CLICKED(IDC_PLAN_SAVE, OnSave)
    ON_BN_CLICKED(IDC_PLAN_MARK, OnMark)
    ON_BN_CLICKED(IDC_PLAN_SHORTLIST, OnShortlist)
    ON_LBN_DBLCLK(IDC_PLAN_NAME_LIST, OnOK)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMatingPlanDlg::CMatingPlanDlg(CPedigreeDoc* pDoc, CWnd* pParent, MatingPlanState* state)
    : CDialog(kTemplate, pParent),
      m_pDoc(pDoc),
      m_picker(*this, *pDoc, IDC_PLAN_NAME, IDC_PLAN_NAME_LIST, CHorsePicker::PickRule::selectionForItsName),
      m_state(state)
{
    // An active horse is neither of the two categories offered by the radio buttons, so it cannot
    // be the fixed horse and the dialog opens as if there were no topic.
    std::optional<HorseRef> topicHorse = pDoc->TopicHorse();
    if (topicHorse && topicHorse->category == Category::active)
        topicHorse.reset();
    m_startHorse = topicHorse;
    if (m_state != nullptr) {
        m_strMaxAll = m_state->maxAll;
        m_strMaxFive = m_state->maxFive;
        m_strContains = m_state->contains;
        const MatingPlanState::Narrowing& narrowing = m_state->narrowing;
        m_bShortlistOnly = narrowing.shortlistOnly;
        m_strSireLine = narrowing.sireLine;
        m_bSireFounder = narrowing.sireFounder;
        m_strCarries = narrowing.carries;
        m_bCarriesMare = narrowing.carriesMare;
        m_strCarriesGenerations = narrowing.carriesGenerations;
        m_bCarriesCross = narrowing.carriesCross;
        const CHorseDatabase& database = pDoc->Database();
        // The kept horse, while it is the same horse of the same files.
        const std::optional<HorseRef> kept = m_state->fixed;
        // The range is checked before StoredName is asked. Record 0 is no horse, and the name is
        // compared because another horse may stand under the same number when the files have
        // changed.
        const bool keptStands = kept && kept->record > 0 && kept->record < database.RecordCount(kept->category) &&
                                database.StoredName(*kept) == m_state->fixedName;
        // A topic other than the kept horse goes first. The boxes above are restored in either
        // case, but the sorting, selection and scroll position only make sense for the kept
        // horse's own list.
        if (keptStands && (!topicHorse || topicHorse == kept)) {
            m_startHorse = kept;
            m_restoreList = true;
        }
    }
    // Without a start horse the name box stays empty and OnInitDialog starts no plan.
    if (m_startHorse) {
        m_nCategory = CategoryIndex(m_startHorse->category);
        m_strName = pDoc->RecordName(*m_startHorse);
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
    // The name goes through the picker, which looks after the name box and the list of near names
    // under it.
    m_picker.ExchangeName(pDX, m_strName);
    DDX_Text(pDX, IDC_PLAN_MAX_ALL, m_strMaxAll);
    DDX_Text(pDX, IDC_PLAN_MAX_FIVE, m_strMaxFive);
    DDX_Text(pDX, IDC_PLAN_CONTAINS, m_strContains);
    DDX_Check(pDX, IDC_PLAN_SHORTLIST_ONLY, m_bShortlistOnly);
    DDX_Text(pDX, IDC_PLAN_SIRE_LINE, m_strSireLine);
    DDX_Check(pDX, IDC_PLAN_SIRE_FOUNDER, m_bSireFounder);
    DDX_Text(pDX, IDC_PLAN_CARRIES, m_strCarries);
    DDX_Check(pDX, IDC_PLAN_CARRIES_MARE, m_bCarriesMare);
    DDX_Text(pDX, IDC_PLAN_CARRIES_GEN, m_strCarriesGenerations);
    DDX_Check(pDX, IDC_PLAN_CARRIES_CROSS, m_bCarriesCross);
}

BOOL CMatingPlanDlg::OnInitDialog()
{
    m_picker.Attach();
    const BOOL result = CDialog::OnInitDialog();
    // Space in the list does the same as the 候補 button. The object lives as long as the dialog's
    // pointer to it.
    m_spaceKey = std::make_unique<CKeyToCommand>(*List().View(), Qt::Key_Space, [this] { OnMark(); });
    // The mark stands next to the rank, where it is seen without scrolling.
    if (QHeaderView* header = List().View()->header())
        header->moveSection(header->visualIndex(CMatingPlanRows::Column::marked), CMatingPlanRows::Column::name);
    // The list takes what the window grows by; the columns share its width.
    m_resizer = new CDialogResizer(*this);
    m_resizer->Add(IDC_PLAN_LIST, CDialogResizer::growX | CDialogResizer::growY);
    m_resizer->Add(IDC_PLAN_COUNT, CDialogResizer::growX);
    // The buttons on the right go along with the corner, while those on the left only move down,
    // so the gap between the two groups takes the extra width.
    for (const int id : {IDC_PLAN_OPEN, IDC_PLAN_PRINT, IDC_PLAN_SAVE, IDCANCEL})
        m_resizer->Add(id, CDialogResizer::moveX | CDialogResizer::moveY);
    for (const int id : {IDC_PLAN_MARK, IDC_PLAN_SHORTLIST, IDC_PLAN_WHY})
        m_resizer->Add(id, CDialogResizer::moveY);
    if (QTreeView* view = List().View())
        view->header()->setStretchLastSection(true);
    // The kept size is set after the controls have been added, so the resizer already knows them
    // when the window changes. A width or height of 0 means that none was kept.
    if (m_state != nullptr && m_state->width > 0 && m_state->height > 0)
        GetSafeHwnd()->resize(m_state->width, m_state->height);
    new CColumnTips(List().View()->header());
    AddGroupDropDown();
    ShowCount();
    // The work goes to the runner as usual, and the wait gives a quick plan the chance to be there
    // as the window opens. The wait has a limit, so opening goes on without the plan when the work
    // takes longer.
    if (m_startHorse) {
        StartPlan(*m_startHorse);
        m_runner.WaitFor(kQuickAnswerMs);
    }
    return result;
}

void CMatingPlanDlg::AddGroupDropDown()
{
    // The static text's widget becomes the parent of the layout and the combo box, so Qt deletes
    // both with it and m_groupBox is only borrowed.
    QWidget* frame = GetDlgItem(IDC_PLAN_GROUP)->GetSafeHwnd();
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    m_groupBox = new QComboBox(frame);
    for (const std::string_view name : kGroupNames)
        m_groupBox->addItem(AfxTranslateQ("CMatingPlanDlg", name));
    layout->addWidget(m_groupBox);
    // Connected after the items are in, because adding the first item to an empty combo box
    // changes the current index and would already call the handler.
    QObject::connect(m_groupBox, &QComboBox::currentIndexChanged, m_groupBox, [this](int index) {
        AfxCallHandler(HandlerKind::command, [&] { SetMeanKinshipGroup(index); });
    });
    // MK starts hidden. Setting the kept group below sends the signal just connected, and
    // SetMeanKinshipGroup then shows the column again.
    List().View()->setColumnHidden(CMatingPlanRows::meanKinship, true);
    // The group chosen last time, before any plan: the first plan shows its MK.
    if (m_state != nullptr && m_state->meanKinshipGroup > 0 && m_state->meanKinshipGroup < m_groupBox->count())
        m_groupBox->setCurrentIndex(m_state->meanKinshipGroup);
}

void CMatingPlanDlg::SetMeanKinshipGroup(int index)
{
    // Entry 0, and the -1 of a box without a choice, leave no group. Entry 3 takes kGroups[2], the
    // active horses.
    m_mkGroup.reset();
    if (index > 0 && index <= static_cast<int>(kGroups.size()))
        m_mkGroup = kGroups[static_cast<std::size_t>(index - 1)];
    // The figures are set before the column is shown, and the list is told last, since it may be
    // sorted by MK.
    ApplyMeanKinship();
    List().View()->setColumnHidden(CMatingPlanRows::meanKinship, !m_mkGroup);
    if (m_plan)
        List().RowsChanged();
}

void CMatingPlanDlg::ApplyMeanKinship()
{
    // The plan was ranked from the kept F, so it is there: the group's
    // kinship is two passes over the book, on this thread.
    const CBookInbreeding* book = m_engine ? m_engine->IfReady() : nullptr;
    // A group chosen before there is a plan is not lost: it stays in m_mkGroup, and ShowPlan calls
    // this again. With no group the old figures stay in the plan, but their column is hidden.
    if (!m_plan || !m_mkGroup || !book)
        return;
    const CPopulationPedigree pedigree = CPopulationPedigree::Build(*book, *m_mkGroup);
    // The figures go into the plan's own candidates, which m_rows reads directly, so the rows need
    // no new SetPlan.
    m_plan->SetMeanKinship(CGroupKinship(pedigree));
}

void CMatingPlanDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The filter comes before the search for the horse. It narrows the plan on show even when the
    // name finds nothing, and a refused box stops the search.
    if (!ApplyFilter())
        return;
    // A radio group with no button checked names no file: nothing to look up.
    const std::optional<Category> category = CategoryFromInt(m_nCategory);
    const std::optional<HorseRef> found = category ? m_picker.Find(*category, m_strName) : std::nullopt;
    if (!found)
        return;
    const HorseRef horse = *found;
    // A name picked from the near names stands in the box from now on, as
    // the horse ranked.
    const std::string picked = m_pDoc->RecordName(horse);
    // The box is written only when the name differs from what was typed. m_strName is changed
    // along with it, so member and box agree.
    if (picked != m_strName) {
        m_strName = picked;
        GetDlgItem(IDC_PLAN_NAME)->SetWindowText(picked);
    }
    // For the horse on show the filter applied above is all that was asked.
    const bool shown = m_plan && m_plan->Fixed() == horse;
    // For a horse still being computed nothing is started again: ShowPlan applies the filter with
    // the values just read. IsRunning is tested too, because m_pendingHorse can outlive a
    // cancelled job.
    const bool coming = m_runner.IsRunning() && m_pendingHorse == horse;
    if (!shown && !coming)
        StartPlan(horse);
}

void CMatingPlanDlg::OnCancel()
{
    // The work is stopped first; the state is then read while the controls still exist, which is
    // no longer certain after the base class has ended the dialog.
    m_runner.Cancel();
    KeepState();
    CDialog::OnCancel();
}

void CMatingPlanDlg::KeepState()
{
    if (m_state == nullptr)
        return;
    // The boxes as they read now, whether or not 表示 took them.
    m_state->maxAll = GetDlgItemText(IDC_PLAN_MAX_ALL);
    m_state->maxFive = GetDlgItemText(IDC_PLAN_MAX_FIVE);
    m_state->contains = GetDlgItemText(IDC_PLAN_CONTAINS);
    const auto checked = [this](int id) { return static_cast<CButton&>(*GetDlgItem(id)).GetCheck(); };
    // The values are matched by position: four check boxes, then three texts. A change to the
    // order of the fields of Narrowing has to be followed here.
    m_state->narrowing = {checked(IDC_PLAN_SHORTLIST_ONLY), checked(IDC_PLAN_SIRE_FOUNDER),
                          checked(IDC_PLAN_CARRIES_MARE),   checked(IDC_PLAN_CARRIES_CROSS),
                          GetDlgItemText(IDC_PLAN_SIRE_LINE), GetDlgItemText(IDC_PLAN_CARRIES),
                          GetDlgItemText(IDC_PLAN_CARRIES_GEN)};
    m_state->width = GetSafeHwnd()->width();
    m_state->height = GetSafeHwnd()->height();
    if (m_groupBox != nullptr)
        m_state->meanKinshipGroup = m_groupBox->currentIndex();
    // Without a plan the horse and list fields keep what an earlier opening left in them.
    if (!m_plan)
        return;
    m_state->fixed = m_plan->Fixed();
    // The constructor compares this name at the next opening to tell whether the record number
    // still means the same horse.
    m_state->fixedName = std::string(m_pDoc->Database().StoredName(m_plan->Fixed()));
    CReportList& list = List();
    m_state->sortColumn = list.GetSortColumn();
    m_state->descending = list.IsSortDescending();
    const int row = list.GetSelectedRow();
    m_state->selected.reset();
    // The horse is kept and not the row, because the row depends on the filter and the row set of
    // the next opening.
    if (row >= 0)
        m_state->selected = m_rows.Candidate(row).horse;
    if (QTreeView* view = list.View())
        m_state->scroll = view->verticalScrollBar()->value();
}

void CMatingPlanDlg::RestoreListState()
{
    // Acts only on the plan of the kept horse. The plan of another horse leaves the flag set and
    // the list untouched.
    if (!m_restoreList || m_state == nullptr || !m_plan || m_plan->Fixed() != m_state->fixed)
        return;
    // Cleared at once, so that a later plan of the same horse does not undo what the user has
    // since sorted or selected.
    m_restoreList = false;
    // The order is sorting, selecting, scrolling. The scroll value comes last because the earlier
    // steps can move the view.
    CReportList& list = List();
    if (m_state->sortColumn >= 0)
        list.SortByColumn(m_state->sortColumn, m_state->descending);
    if (m_state->selected) {
        // A horse that the filter now hides is not found, and then no row is selected.
        for (int row = 0; row < m_rows.RowCount(); ++row)
            if (m_rows.Candidate(row).horse == *m_state->selected) {
                list.SelectRow(row);
                break;
            }
    }
    if (QTreeView* view = list.View()) {
        // The rows are laid out before the bar can take the value.
        view->doItemsLayout();
        view->verticalScrollBar()->setValue(m_state->scroll);
    }
}

void CMatingPlanDlg::OnDestroy()
{
    // Stops the work also when the window goes without OnCancel or OnOpenMating.
    m_runner.Cancel();
}

void CMatingPlanDlg::StartPlan(HorseRef fixed)
{
    // OnOK compares with this to avoid starting the same horse twice.
    m_pendingHorse = fixed;
    // A record file that fails is told on the window's thread; a job stopped
    // by a newer horse or by the dialog closing hands nothing back.
    m_runner.Start<PlanResult>(
        [this, fixed, engine = m_engine](CJob& job) mutable {
            // F of the whole book, kept with the database (begun at the
            // start), gives the F 全代 row in two passes.
            if (!engine)
                engine = m_pDoc->KinshipEngine();
            // The job works on its own copy of the engine pointer and hands it back in the result,
            // so m_engine is written on the window's side, in ShowPlan, and not from the job.
            PlanResult result{engine, {}, {}};
            const CBookInbreeding& book = engine->Inbreeding(job.CancelledFunction());
            auto plan = std::make_unique<CMatingPlan>(engine->Graph(), fixed, job.ProgressFunction(), &book);
            // A plan that was stopped halfway is left out, and the result then carries the engine
            // alone.
            if (plan->Complete()) {
                // The ranking is made here as well, so the window's thread has only to take it
                // over.
                result.ranking = plan->Ranking(CMatingPlan::Order::allGenerations);
                result.plan = std::move(plan);
            }
            return result;
        },
        [this](PlanResult result) { ShowPlan(std::move(result)); },
        [this](std::size_t done, std::size_t total) {
            // Nothing counted yet while the book's F is still being found.
            if (total == 0) {
                GetDlgItem(IDC_PLAN_COUNT)->SetWindowText(AfxTranslateSjis("CMatingPlanDlg", kComputing));
                return;
            }
            GetDlgItem(IDC_PLAN_COUNT)->SetWindowText(AfxTranslateSjis("CMatingPlanDlg", kComputing) + " " + std::to_string(done) + " / " +
                                                     std::to_string(total) + " " + AfxTranslateSjis("CMatingPlanDlg", kHorses));
        },
        [this](std::exception_ptr error) {
            // Forgets the horse that failed and puts the count of the plan still on show back in
            // place of the progress text.
            m_pendingHorse.reset();
            ShowCount();
            AfxReportHandlerException(HandlerKind::command, std::move(error));
        });
    // Stands until the first progress report replaces it.
    GetDlgItem(IDC_PLAN_COUNT)->SetWindowText(AfxTranslateSjis("CMatingPlanDlg", kComputing));
}

void CMatingPlanDlg::ShowPlan(PlanResult result)
{
    // The engine is kept even when the plan is missing, so that the next job need not ask the
    // document for it again.
    m_engine = std::move(result.engine);
    if (!result.plan)
        return;
    // The old plan goes here while m_rows still points to it, so no row may be read before SetPlan
    // below.
    m_plan = std::move(result.plan);
    m_pendingHorse.reset();
    // Comes before the list gets its rows, so a chosen group has its MK figures from the first
    // display on.
    ApplyMeanKinship();
    m_rows.SetPlan(&m_pDoc->Database(), m_plan.get(), std::move(result.ranking));
    // The mates now come from the other category if the fixed horse's category changed, so the
    // shortlist and its marks are loaded anew for each plan.
    LoadShortlist();
    CReportList& list = List();
    list.SetRows(&m_rows);
    // SetPlan has made all rows visible; the limits last read from the boxes are applied again
    // here.
    ApplyFilter();
    // Last, because it looks for the kept horse among the rows that passed the filter.
    RestoreListState();
}

bool CMatingPlanDlg::ApplyFilter()
{
    // Each box is checked before anything is applied, so a refused one leaves the list as it was.
    MatingFilter filter;
    if (!ParsePercent(m_strMaxAll, filter.maxAllPercent)) {
        RefuseLimit(IDC_PLAN_MAX_ALL);
        return false;
    }
    if (!ParsePercent(m_strMaxFive, filter.maxFivePercent)) {
        RefuseLimit(IDC_PLAN_MAX_FIVE);
        return false;
    }
    filter.nameContains = m_strContains;
    CandidateSelection selection;
    if (!MakeSelection(selection))
        return false;
    // Without a plan the boxes are still checked, but there is nothing to narrow; ShowPlan comes
    // back here later.
    if (m_plan) {
        // The selection goes in first, since SetFilter is what works out the visible rows from
        // both.
        m_rows.SetSelection(SelectCandidates(m_pDoc->Database(), CandidateCategory(), selection));
        m_rows.SetFilter(filter);
        List().RowsChanged();
    }
    ShowCount();
    return true;
}

void CMatingPlanDlg::RefuseLimit(int boxId)
{
    const std::string_view which = boxId == IDC_PLAN_MAX_ALL ? "F 全代" : "F 5代";
    MessageBox(AfxFormatSjis("CMatingPlanDlg", QT_TRANSLATE_NOOP("CMatingPlanDlg", "%1 の上限は 0 以上の数で入力してください（例: 6.25）。\n「%2」は数ではありません。"),
                             {AfxTranslateSjis("Dialog", which), GetDlgItemText(boxId)}),
               AfxTranslateSjis("Dialog", "配合検討"), MB_OK | MB_ICONEXCLAMATION);
    // The focus moves after the message is closed, so the user can correct the text right away.
    GetDlgItem(boxId)->SetFocus();
}

void CMatingPlanDlg::ShowCount()
{
    if (!m_plan) {
        GetDlgItem(IDC_PLAN_COUNT)->SetWindowText("");
        return;
    }
    // The first number counts the visible rows and the second the whole plan, as in "12 / 340 頭"
    // after the fixed horse's name.
    GetDlgItem(IDC_PLAN_COUNT)->SetWindowText(
        PedigreeName(m_pDoc->Database().StoredName(m_plan->Fixed())) + "  " + std::to_string(m_rows.RowCount()) +
        " / " + std::to_string(m_rows.TotalCount()) + " " + AfxTranslateSjis("CMatingPlanDlg", kHorses));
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
    // The stallion goes first and the broodmare second. A fixed stallion takes the first place and
    // the candidate the second; with a fixed broodmare it is the other way round.
    m_mating = {fixedIsSire ? m_plan->Fixed() : candidate.horse, fixedIsSire ? candidate.horse : m_plan->Fixed()};
    m_runner.Cancel();
    // The state is kept before the dialog ends, as it is read from the live controls.
    KeepState();
    EndDialog(IDOK);
}

void CMatingPlanDlg::OnWhy()
{
    // Set before the call, because OnOpenMating may end the dialog and the caller then reads the
    // flag together with m_mating.
    m_bExplain = true;
    OnOpenMating();
    // Still open means that no row was selected. The flag is taken back, so that a later 試験配合 is
    // not taken for a request to explain.
    if (!HasEnded())
        m_bExplain = false;
}

void CMatingPlanDlg::OnPrint()
{
    if (!m_plan) {
        AfxMessageBeep(0);
        return;
    }
    // MK is printed only while a group is chosen, matching what the window shows. The mark column
    // is in neither span.
    AskAndPrintReportList(*this, List(), m_mkGroup ? kWrittenColumns : kPlainColumns,
                          {AfxTranslateSjis("Dialog", "配合検討"), PedigreeName(m_pDoc->Database().StoredName(m_plan->Fixed())),
                           AfxTranslateSjis("CMatingPlanDlg", "F 5代・全代"), {}});
}

void CMatingPlanDlg::OnSave()
{
    if (!m_plan) {
        AfxMessageBeep(0);
        return;
    }
    ReportListExport what;
    what.listName = "配合検討";
    what.sjisHorse = PedigreeName(m_pDoc->Database().StoredName(m_plan->Fixed()));
    // The counts tell a reader of the file how far the list was narrowed: visible rows, then the
    // whole plan.
    what.sjisTitle = FixedSjis("配合検討 ") + what.sjisHorse + FixedSjis("  仔の近交係数 F 5代・全代  ") +
                     std::to_string(m_rows.RowCount()) + " / " + std::to_string(m_rows.TotalCount()) +
                     FixedSjis(" 頭");
    // The record number, as the tool's --number takes it, beside each row.
    what.extraColumns.push_back(
        {QT_TRANSLATE_NOOP("Dialog", "番号"), [this](int row) { return std::to_string(m_rows.Candidate(row).number); }, true});
    // The same choice of columns as in OnPrint; the record number is added as an extra column that
    // the window does not have.
    SaveReportList(*this, List(), m_mkGroup ? kWrittenColumns : kPlainColumns,
                   AfxTranslate("CMatingPlanDlg", "配合検討を保存"), what,
                   ReportFolderOf(*m_pDoc));
}

Category CMatingPlanDlg::CandidateCategory() const
{
    // The mates come from the category opposite the fixed horse's. Without a plan the answer is
    // the stallions.
    return m_plan && m_plan->Fixed().category == Category::stallion ? Category::broodmare : Category::stallion;
}

bool CMatingPlanDlg::MakeSelection(CandidateSelection& selection)
{
    const CHorseDatabase& database = m_pDoc->Database();
    // A name box that names no horse: the beep and the focus there.
    const auto refuse = [this](int box) {
        AfxMessageBeep(0);
        GetDlgItem(box)->SetFocus();
        return false;
    };
    // The lookup gives the record number of the match, with 0 for none, which becomes an empty
    // optional here.
    const auto find = [&database](Category category, const std::string& typed) -> std::optional<HorseRef> {
        if (typed.find_first_not_of(' ') == std::string::npos)
            return std::nullopt;
        const std::uint32_t record = database.FindTypedHorse(category, typed).match;
        return record == 0 ? std::nullopt : std::optional<HorseRef>(HorseRef{category, record});
    };
    // The shortlist is loaded with the first plan. Before that the check box has no effect, and
    // ApplyFilter has no rows to narrow either.
    if (m_bShortlistOnly == 1 && m_shortlist)
        selection.only = m_shortlist->ResolvedHorses(database);
    // An empty box sets no condition, while a name that finds no stallion is refused. The
    // distinction is made here because find gives nothing in both cases.
    if (m_strSireLine.find_first_not_of(' ') != std::string::npos) {
        const std::optional<HorseRef> stallion = find(Category::stallion, m_strSireLine);
        if (!stallion)
            return refuse(IDC_PLAN_SIRE_LINE);
        selection.sireLine =
            SireLineFilter{*stallion, m_bSireFounder == 1 ? SireLineRule::sameFounder : SireLineRule::throughStallion};
    }
    if (m_strCarries.find_first_not_of(' ') != std::string::npos) {
        // The check box says in which file the ancestor is looked up, as a record number means
        // nothing without its category.
        const std::optional<HorseRef> ancestor =
            find(m_bCarriesMare == 1 ? Category::broodmare : Category::stallion, m_strCarries);
        if (!ancestor)
            return refuse(IDC_PLAN_CARRIES);
        const std::string generations = ConvertTypedName(m_strCarriesGenerations);
        char* end = nullptr;
        const long depth = std::strtol(generations.c_str(), &end, 10);
        while (end != nullptr && *end == ' ')
            ++end;
        // The generations are required once an ancestor is named. "5" and "5 " pass; an empty box,
        // "5x", "1" and "8" are refused, the range being 2 to 7.
        if (generations.empty() || *end != '\0' || depth < 2 || depth > 7)
            return refuse(IDC_PLAN_CARRIES_GEN);
        selection.carrying =
            CarrierQuery{.ancestor = *ancestor, .generations = static_cast<int>(depth), .crossOnly = m_bCarriesCross == 1};
    }
    return true;
}

void CMatingPlanDlg::LoadShortlist()
{
    if (!m_plan)
        return;
    const CHorseDatabase& database = m_pDoc->Database();
    // Made anew from the profile each time, so changes by OnMark or the shortlist dialog are
    // picked up.
    m_shortlist = std::make_unique<CShortlist>(m_pDoc->Profile(), CandidateCategory());
    // One flag per record of the candidates' file, found by record number. The size check below
    // keeps a number beyond the file from writing outside the vector.
    std::vector<bool> marked(database.RecordCount(CandidateCategory()), false);
    for (const HorseRef horse : m_shortlist->ResolvedHorses(database))
        if (horse.record < marked.size())
            marked[horse.record] = true;
    m_rows.SetMarked(std::move(marked));
}

void CMatingPlanDlg::OnMark()
{
    const int row = m_plan ? List().GetSelectedRow() : -1;
    // m_shortlist is there once a plan has been shown; without it there is nothing to add to or
    // remove from.
    if (row < 0 || !m_shortlist) {
        AfxMessageBeep(0);
        return;
    }
    const CHorseDatabase& database = m_pDoc->Database();
    const HorseRef horse = m_rows.Candidate(row).horse;
    bool saved = true;
    // The command toggles: a marked horse is taken off the shortlist, another one is added.
    if (m_rows.IsMarked(m_rows.Candidate(row))) {
        const std::vector<ShortlistEntry>& entries = m_shortlist->Entries();
        // Goes from the last entry to the first, so that removing one does not shift those still
        // to be looked at. It does not stop at the first hit, because several entries may resolve
        // to the same horse, and one left behind would keep the mark.
        for (std::size_t i = entries.size(); i-- > 0;)
            if (m_shortlist->Resolve(database, entries[i]) == horse)
                saved = m_shortlist->Remove(i) && saved;
    } else {
        // A full shortlist is refused with a beep before anything is written.
        if (m_shortlist->Entries().size() >= CShortlist::kMaxEntries) {
            AfxMessageBeep(0);
            return;
        }
        saved = m_shortlist->Add(database, horse);
    }
    if (!saved)
        MessageBox(AfxTranslateSjis("CShortlistDlg", ShortlistNotSavedText()), AfxTranslateSjis("CMatingPlanDlg", kTemplate.caption), MB_OK | MB_ICONEXCLAMATION);
    // Read back after a failure too, so the marks follow what the profile gives and not what was
    // attempted.
    LoadShortlist();
    // The mark shows at once; a list of the shortlisted only loses the row
    // with the next 表示.
    List().View()->viewport()->update();
}

void CMatingPlanDlg::OnShortlist()
{
    // Opens on the list that fits the present plan, or on the stallions when there is none.
    CShortlistDlg dialog(m_pDoc, m_plan ? CandidateCategory() : Category::stallion, this);
    dialog.DoModal();
    // The dialog may have changed the list whichever way it was closed, so its result is not
    // looked at. Without a plan LoadShortlist returns at once.
    LoadShortlist();
    List().View()->viewport()->update();
}
