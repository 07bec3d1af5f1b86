/*
 * Takes two horses by category and name, computes their relationship on a worker and shows it as
 * one line of figures above a list of common ancestors. Both OnInitDialog, when two horses were
 * given, and OnOK lead to Show, which empties the list, remembers the pair and starts the work;
 * ShowFound then runs with the result and fills the window. The list works on a bare pointer to
 * the rows object in m_rows, so it has to let go of the rows before they are freed. OnSave exports
 * what is on screen and takes the figures line as part of the title.
 */
#include "RelationDlg.h"

#include "AncestorShareRows.h"
#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "HandlerGuard.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportListSave.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <cstdio>
#include <tuple>
#include <exception>
#include <utility>

namespace {

// Lays out the list in kControls and heads the columns of the saved file too. The order is tied to
// the row class: the first three are its base's leading columns, the rest follow the enum below.
constexpr ReportColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 90},
    {QT_TRANSLATE_NOOP("Dialog", "区分"), 42},
    {QT_TRANSLATE_NOOP("Dialog", "分担%"), 38, true},
    {QT_TRANSLATE_NOOP("Dialog", "近い世代"), 44},
    {QT_TRANSLATE_NOOP("Dialog", "A側本数"), 36, true},
    {QT_TRANSLATE_NOOP("Dialog", "B側本数"), 36, true},
};
// After 馬名, 区分 and 分担%.
enum Column { kNearest = CAncestorShareRows::kLeadingColumns, kLinesA, kLinesB };

constexpr std::string_view kCaption = QT_TRANSLATE_NOOP("Dialog", "血縁関係");

// WS_GROUP on the first radio button starts a group and the next control with WS_GROUP ends it.
// DDX_Radio numbers the buttons from that first one, so their order here fixes the meaning of
// m_nCategory1, m_nCategory2 and m_nDepth.
constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "馬A"), SS_LEFT, 8, 6, 40, 8},
    {IDC_RELATION_STALLION1, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), WS_GROUP | WS_TABSTOP, 8, 16, 36, 10},
    {IDC_RELATION_BROODMARE1, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), 0, 44, 16, 44, 10},
    {IDC_RELATION_ACTIVE1, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "現役馬"), 0, 88, 16, 36, 10},
    {IDC_RELATION_NAME1, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 8, 28, 112, 12},
    {IDC_RELATION_CANDIDATES1, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT,
     8, 43, 112, 40},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "馬B"), SS_LEFT, 128, 6, 40, 8},
    {IDC_RELATION_STALLION2, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), WS_GROUP | WS_TABSTOP, 128, 16, 36, 10},
    {IDC_RELATION_BROODMARE2, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), 0, 164, 16, 44, 10},
    {IDC_RELATION_ACTIVE2, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "現役馬"), 0, 208, 16, 36, 10},
    {IDC_RELATION_NAME2, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 128, 28, 112, 12},
    {IDC_RELATION_CANDIDATES2, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT,
     128, 43, 112, 40},
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "世代"), 0, 252, 4, 96, 40},
    {IDC_RELATION_GEN5, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "5代"), WS_GROUP | WS_TABSTOP, 258, 15, 30, 10},
    {IDC_RELATION_GEN30, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "30代"), 0, 290, 15, 34, 10},
    {IDC_RELATION_GEN_ALL, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "全代"), 0, 258, 28, 34, 10},
    {IDC_RELATION_SHOW, ControlKind::defPushButton, QT_TRANSLATE_NOOP("Dialog", "表示"), WS_TABSTOP, 292, 50, 56, 14},
    {IDC_RELATION_FIGURES, ControlKind::staticText, "", SS_LEFT, 8, 90, 340, 8},
    {IDC_RELATION_LIST, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 102, 340, 112, 0, kColumns},
    {IDC_RELATION_SAVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "保存..."), WS_TABSTOP, 8, 220, 56, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 292, 220, 56, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_RELATION,
    .x = 10, .y = 10, .cx = 356, .cy = 242,
    .caption = kCaption,
    .fontName = "System",
    .fontPoints = 10,
    .controls = kControls,
};

}  // namespace

// Owns the result it shows, so the ancestors live exactly as long as the rows the list points to.
class CRelationDlg::Rows : public CAncestorShareRows {
public:
    Rows(const CHorseDatabase& database, Relationship relation)
        : CAncestorShareRows(database), m_relation(std::move(relation))
    {
    }

    const std::vector<CoiShare>& Ancestors() const override { return m_relation.ancestors; }

protected:
    std::string OwnCellText(const CoiShare& share, int column) const override
    {
        // The nearest column joins two counts in one text: 2 generations from A and 3 from B read
        // "2 x 3". It is therefore not among the number columns below.
        if (column == kNearest) {
            // Generations from each horse: "0" is the horse itself.
            const auto [fromA, fromB] = GenerationsFrom(share);
            return std::to_string(fromA) + " x " + std::to_string(fromB);
        }
        return std::to_string(NumberOf(share, column));
    }

    bool IsNumberColumn(int column) const override { return column == kLinesA || column == kLinesB; }

    std::uint64_t NumberOf(const CoiShare& share, int column) const override
    {
        // A stands in the sire's place of a share and B in the dam's, so A's lines are in
        // sireLines. Any column but kLinesA yields B's count, so the nearest column must be dealt
        // with before this is called.
        return column == kLinesA ? share.sireLines : share.damLines;
    }

private:
    Relationship m_relation;
};

BEGIN_MESSAGE_MAP(CRelationDlg, CDialog)
    ON_BN_CLICKED(IDC_RELATION_SHOW, OnOK)
    ON_BN_CLICKED(IDC_RELATION_SAVE, OnSave)
    ON_NM_ACTIVATE(IDC_RELATION_LIST, OnActivate)
    ON_LBN_DBLCLK(IDC_RELATION_CANDIDATES1, OnOK)
    ON_LBN_DBLCLK(IDC_RELATION_CANDIDATES2, OnOK)
END_MESSAGE_MAP()

CRelationDlg::CRelationDlg(CPedigreeDoc* pDoc, std::optional<HorseRef> first, std::optional<HorseRef> second,
                           CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_pDoc(pDoc),
      m_first{CHorsePicker(*this, *pDoc, IDC_RELATION_NAME1, IDC_RELATION_CANDIDATES1,
                           CHorsePicker::PickRule::selectionForItsName),
              first, {}},
      m_second{CHorsePicker(*this, *pDoc, IDC_RELATION_NAME2, IDC_RELATION_CANDIDATES2,
                            CHorsePicker::PickRule::selectionForItsName),
               second, {}}
{
    // A horse given at the start fills the category and name fields, which the data exchange then
    // puts in the controls. The same name is kept in presetName, for Pick to tell later whether
    // the user has changed it. A side without a horse keeps category 0 and an empty name.
    for (auto [side, category, name] : {std::tuple{&m_first, &m_nCategory1, &m_strName1},
                                        std::tuple{&m_second, &m_nCategory2, &m_strName2}})
        if (side->preset) {
            *category = CategoryIndex(side->preset->category);
            side->presetName = std::string(pDoc->Database().StoredName(*side->preset));
            *name = side->presetName;
        }
}

CRelationDlg::~CRelationDlg() = default;

void CRelationDlg::OnCancel()
{
    // Cancelled first, because the runner's end waits for the work: ComputeRelationship polls the
    // flag and can stop early instead of holding up the closing.
    m_runner.Cancel();
    CDialog::OnCancel();
}

CReportList& CRelationDlg::List() const
{
    return static_cast<CReportList&>(*GetDlgItem(IDC_RELATION_LIST));
}

void CRelationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_RELATION_STALLION1, m_nCategory1);
    m_first.picker.ExchangeName(pDX, m_strName1);
    DDX_Radio(pDX, IDC_RELATION_STALLION2, m_nCategory2);
    m_second.picker.ExchangeName(pDX, m_strName2);
    DDX_Radio(pDX, IDC_RELATION_GEN5, m_nDepth);
}

BOOL CRelationDlg::OnInitDialog()
{
    // The pickers are attached before the base class runs, since its first data exchange already
    // goes through their ExchangeName.
    m_first.picker.Attach();
    m_second.picker.Attach();
    const BOOL result = CDialog::OnInitDialog();
    if (m_first.preset && m_second.preset)
        Show(*m_first.preset, *m_second.preset);
    return result;
}

std::optional<HorseRef> CRelationDlg::Pick(Side& side, int category, const std::string& name)
{
    // With name and category both unchanged, the known record is returned without a lookup, so it
    // stays the same horse even where the name alone would not settle which one is meant.
    if (side.preset && name == side.presetName && CategoryIndex(side.preset->category) == category)
        return side.preset;
    // Forgotten before the lookup, so a failed one leaves no old horse behind. Until a later Show
    // sets both sides again, OnSave only beeps, even though the previous list is still on screen.
    side.preset.reset();
    return side.picker.Find(static_cast<Category>(category), name);
}

// Does not call the base class, so the dialog stays open for another pair. The second horse is
// looked up only once the first is found, and Show runs only with both; otherwise the figures and
// list on screen stay as they were.
void CRelationDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const std::optional<HorseRef> a = Pick(m_first, m_nCategory1, m_strName1);
    if (!a)
        return;
    const std::optional<HorseRef> b = Pick(m_second, m_nCategory2, m_strName2);
    if (!b)
        return;
    Show(*a, *b);
}

void CRelationDlg::Show(HorseRef a, HorseRef b)
{
    const CHorseDatabase& database = m_pDoc->Database();
    // Depth 0 gives 5 generations, 1 gives 30, and any other value gives no limit.
    const std::optional<int> generations =
        m_nDepth == 0 ? std::optional<int>(5) : m_nDepth == 1 ? std::optional<int>(30) : std::nullopt;
    // Kept in a member because ShowFound runs later, when the radio buttons may already stand on
    // another depth than the one computed.
    m_depthText = generations ? std::to_string(*generations) + AfxTranslateSjis("CRelationDlg", "代 ") : AfxTranslateSjis("CRelationDlg", "全代 ");
    // The pair becomes each side's known horse, which Pick returns as long as the fields are
    // untouched and OnSave uses for the file's name and title.
    m_first.preset = a;
    m_first.presetName = std::string(database.StoredName(a));
    m_second.preset = b;
    m_second.presetName = std::string(database.StoredName(b));
    // The list goes while the new figures are found: it never shows
    // another pair or depth than the one asked for.
    List().SetRows(nullptr);
    // Freed only after the list was given null above. From here until ShowFound m_rows is null,
    // which is how OnSave knows there is nothing to save.
    m_rows.reset();
    GetDlgItem(IDC_RELATION_FIGURES)->SetWindowText(m_depthText + AfxTranslateSjis("CRelationDlg", "計算中"));
    // The horses and the depth are captured by value, so a change in the controls does not reach
    // the running work. The database is captured by reference and must outlive it.
    m_runner.Start<Relationship>(
        [&database, a, b, generations](CJob& job) {
            return ComputeRelationship(database, a, b, generations, [&job] { return job.IsCancelled(); });
        },
        [this](Relationship relation) { ShowFound(std::move(relation)); }, {},
        [this](std::exception_ptr error) {
            // A record file that cannot be read is the framework's message,
            // naming the file and the reason.
            GetDlgItem(IDC_RELATION_FIGURES)->SetWindowText("");
            AfxReportHandlerException(HandlerKind::command, error);
        });
    // Gives the work up to kQuickAnswerMs before returning, so a short computation can show its
    // result straight away.
    m_runner.WaitFor(kQuickAnswerMs);
}

void CRelationDlg::ShowFound(Relationship relation)
{
    const CHorseDatabase& database = m_pDoc->Database();
    std::string figures = m_depthText;
    // When one horse is an ancestor of the other there is no coefficient to print, and the line
    // names that ancestor instead. The list below is filled in either case.
    if (relation.ownAncestor)
        figures += PedigreeName(database.StoredName(*relation.ownAncestor)) +
                   AfxTranslateSjis("CRelationDlg", " が自身の祖先のため、血縁係数はありません");
    else {
        char r[32];
        std::snprintf(r, sizeof r, "%.4f", relation.relationship);
        figures += AfxTranslateSjis("CRelationDlg", "血縁係数 ") + relation.kinship.Percent() + "% (" + relation.kinship.Decimal(10) + ")  " +
                   AfxTranslateSjis("CRelationDlg", "血縁度 ") + r + "  " + AfxTranslateSjis("CRelationDlg", "共通祖先 ") +
                   std::to_string(relation.ancestors.size()) + AfxTranslateSjis("CRelationDlg", " 頭");
    }
    GetDlgItem(IDC_RELATION_FIGURES)->SetWindowText(figures);
    // The result is moved only here, after the text above has read its figures and the number of
    // ancestors.
    m_rows = std::make_unique<Rows>(database, std::move(relation));
    List().SetRows(m_rows.get());
}

void CRelationDlg::OnActivate()
{
    EndWithOpenedAncestor(*this, List(), m_rows.get(), m_chosen);
}

void CRelationDlg::OnSave()
{
    // Needs finished rows and both horses: it beeps while the work runs, after it failed, and
    // after a name that was not found.
    if (!m_rows || !m_first.preset || !m_second.preset) {
        AfxMessageBeep(MB_OK);
        return;
    }
    const CHorseDatabase& database = m_pDoc->Database();
    ReportListExport what;
    // Goes into the file and sheet names as it stands, in UTF-8, while the horse names and the
    // title are Shift-JIS.
    what.listName = "血縁関係";
    what.sjisHorse = PedigreeName(database.StoredName(*m_first.preset)) + " " +
                     PedigreeName(database.StoredName(*m_second.preset));
    what.sjisTitle = what.sjisHorse + "  " + GetDlgItemText(IDC_RELATION_FIGURES);
    SaveReportList(*this, List(), kColumns, AfxTranslate("CRelationDlg", "血縁関係の保存"), what, ReportFolderOf(*m_pDoc));
}
