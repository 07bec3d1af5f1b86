/*
 * Shows the topic's sire line and dam line as two lists and ends with one horse chosen, taken from
 * a list or from a tree dialog opened on top. The constructor computes both lines into row objects
 * that the dialog owns, and OnInitDialog lends them to the list controls. The selection handlers
 * note which list was used last, so that OnOK knows where to read. Each way of choosing stores the
 * horse in m_chosen before the dialog ends with IDOK.
 */
#include "LinesDlg.h"

#include "FamilyTreeDlg.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "Lines.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <string>

namespace {

constexpr ReportColumn kLineColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "代"), 16, true},
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 92},
    {QT_TRANSLATE_NOOP("Dialog", "番号"), 26, true},
};

constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "父系"), SS_LEFT, 6, 4, 60, 8},
    {.id = IDC_SIRE_LINE, .kind = ControlKind::reportList, .style = WS_BORDER | WS_TABSTOP | WS_VSCROLL,
     .x = 6, .y = 14, .cx = 146, .cy = 128, .columns = kLineColumns},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "牝系"), SS_LEFT, 158, 4, 60, 8},
    {.id = IDC_DAM_LINE, .kind = ControlKind::reportList, .style = WS_BORDER | WS_TABSTOP | WS_VSCROLL,
     .x = 158, .y = 14, .cx = 146, .cy = 128, .columns = kLineColumns},
    {IDC_FOUNDER, ControlKind::staticText, "", SS_LEFT, 6, 146, 146, 8},
    {IDC_FOUNDATION_MARE, ControlKind::staticText, "", SS_LEFT, 158, 146, 146, 8},
    {IDC_SIRE_TREE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "父系図(&S)..."), WS_TABSTOP, 6, 160, 56, 14},
    {IDC_FAMILY_TREE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "牝系図(&F)..."), WS_TABSTOP, 158, 160, 56, 14},
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 220, 160, 40, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 264, 160, 40, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_LINES,
    .x = 20, .y = 20, .cx = 310, .cy = 180,
    .caption = QT_TRANSLATE_NOOP("Dialog", "父系・牝系"),
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

// The last horse of a line when it is of file (the line's root), else the unknown horse.
HorseRef RootOf(const std::vector<HorseRef>& line, Category file)
{
    // Record 0 of the file asked for is the unknown horse, so callers test IsUnknown and need no
    // case of their own for an empty line.
    if (line.empty() || line.back().category != file)
        return {file, 0};
    return line.back();
}

}  // namespace

CLineRows::CLineRows(const CHorseDatabase& database, std::vector<HorseRef> line)
    : m_database(database), m_line(std::move(line))
{
}

std::string CLineRows::CellText(int row, int column) const
{
    // A row outside the line gives empty text. CompareRows has no such check and counts on valid
    // rows from its caller.
    if (row < 0 || row >= RowCount())
        return {};
    const HorseRef horse = m_line[static_cast<std::size_t>(row)];
    switch (column) {
    // The generation is the position in the line counted from 0, so the first horse shows 0 and
    // the fourth shows 3.
    case 0: return std::to_string(row);
    case 1: return PedigreeName(m_database.StoredName(horse));
    default: return CPedigreeDoc::NumberText(m_database.Record(horse).displayNumber);
    }
}

int CLineRows::CompareRows(int column, int a, int b) const
{
    // Column 0 compares positions and the other columns display numbers. The name column says in
    // HasOwnOrder that it has no order of its own.
    const auto key = [&](int row) {
        return column == 0 ? row : m_database.Record(m_line[static_cast<std::size_t>(row)]).displayNumber;
    };
    return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
}

BEGIN_MESSAGE_MAP(CLinesDlg, CDialog)
    ON_NM_SELCHANGE(IDC_SIRE_LINE, OnSireSelChange)
    ON_NM_SELCHANGE(IDC_DAM_LINE, OnDamSelChange)
    ON_NM_ACTIVATE(IDC_SIRE_LINE, OnSireActivate)
    ON_NM_ACTIVATE(IDC_DAM_LINE, OnDamActivate)
    ON_BN_CLICKED(IDC_SIRE_TREE, OnSireTree)
    ON_BN_CLICKED(IDC_FAMILY_TREE, OnFamilyTree)
END_MESSAGE_MAP()

CLinesDlg::CLinesDlg(CPedigreeDoc* pDoc, CWnd* pParent) : CDialog(kTemplate, pParent), m_pDoc(pDoc)
{
    const CHorseDatabase& database = m_pDoc->Database();
    // With no topic a default HorseRef goes in, so both row objects exist from here on and Rows
    // and Founder can dereference them without a check.
    const HorseRef topic = m_pDoc->TopicHorse().value_or(HorseRef{});
    m_sireRows = std::make_unique<CLineRows>(database, TailLine(database, topic, LineSide::sire));
    m_damRows = std::make_unique<CLineRows>(database, TailLine(database, topic, LineSide::dam));
}

CLinesDlg::~CLinesDlg() = default;

HorseRef CLinesDlg::Founder() const
{
    return RootOf(m_sireRows->Line(), Category::stallion);
}

HorseRef CLinesDlg::FoundationMare() const
{
    return RootOf(m_damRows->Line(), Category::broodmare);
}

// The cast is unchecked: id must be one of the two report lists of kControls.
CReportList& CLinesDlg::List(int id) const
{
    return static_cast<CReportList&>(*GetDlgItem(id));
}

const CLineRows& CLinesDlg::Rows(int id) const
{
    // Any id but the sire list's gives the dam rows, so a 0 from m_lastList has to be sorted out
    // before the call.
    return id == IDC_SIRE_LINE ? *m_sireRows : *m_damRows;
}

BOOL CLinesDlg::OnInitDialog()
{
    List(IDC_SIRE_LINE).SetRows(m_sireRows.get());
    List(IDC_DAM_LINE).SetRows(m_damRows.get());
    const CHorseDatabase& database = m_pDoc->Database();
    const auto rootText = [&](std::string_view label, HorseRef root) {
        return AfxTranslateSjis("CLinesDlg", label) + (root.IsUnknown() ? FixedSjis("―") : PedigreeName(database.StoredName(root)));
    };
    GetDlgItem(IDC_FOUNDER)->SetWindowText(rootText(QT_TRANSLATE_NOOP("CLinesDlg", "父系の祖："), Founder()));
    GetDlgItem(IDC_FOUNDATION_MARE)->SetWindowText(rootText(QT_TRANSLATE_NOOP("CLinesDlg", "牝系の祖："), FoundationMare()));
    // The root is what OpenTree falls back on when no fitting row is selected; a line without one
    // gets a greyed button.
    GetDlgItem(IDC_SIRE_TREE)->EnableWindow(!Founder().IsUnknown());
    GetDlgItem(IDC_FAMILY_TREE)->EnableWindow(!FoundationMare().IsUnknown());
    return CDialog::OnInitDialog();
}

void CLinesDlg::OnSireSelChange()
{
    m_lastList = IDC_SIRE_LINE;
}

void CLinesDlg::OnDamSelChange()
{
    m_lastList = IDC_DAM_LINE;
}

void CLinesDlg::OnSireActivate()
{
    Choose(IDC_SIRE_LINE);
}

void CLinesDlg::OnDamActivate()
{
    Choose(IDC_DAM_LINE);
}

void CLinesDlg::OnOK()
{
    // 0 means that neither list has reported a selection yet. The dialog beeps and stays open.
    if (m_lastList == 0 || List(m_lastList).GetSelectedRow() < 0) {
        AfxMessageBeep(MB_OK);
        return;
    }
    Choose(m_lastList);
}

void CLinesDlg::Choose(int listId)
{
    const int row = List(listId).GetSelectedRow();
    if (row < 0)
        return;
    // The selected row indexes the line as stored, whatever order the list is showing.
    m_chosen = Rows(listId).Line()[static_cast<std::size_t>(row)];
    EndDialog(IDOK);
}

void CLinesDlg::OnSireTree()
{
    OpenTree(IDC_SIRE_LINE, Category::stallion, Founder());
}

void CLinesDlg::OnFamilyTree()
{
    OpenTree(IDC_DAM_LINE, Category::broodmare, FoundationMare());
}

void CLinesDlg::OpenTree(int listId, Category file, HorseRef root)
{
    const int row = List(listId).GetSelectedRow();
    // A selected horse is used only when it belongs to the tree's file. With an active horse
    // selected in the sire line, for example, the tree still starts from the founder.
    if (row >= 0 && Rows(listId).Line()[static_cast<std::size_t>(row)].category == file)
        root = Rows(listId).Line()[static_cast<std::size_t>(row)];
    if (root.IsUnknown())
        return;
    CFamilyTreeDlg tree(m_pDoc, root, file == Category::stallion ? FamilyKind::sireLine : FamilyKind::femaleFamily,
                        this);
    // Cancelling the tree comes back to this dialog; a horse chosen there ends both.
    if (tree.DoModal() != IDOK)
        return;
    m_chosen = tree.m_chosen;
    EndDialog(IDOK);
}
