/*
 * Runs the dialog that finds the horses descending from one ancestor and lists them with pattern,
 * blood and inbreeding. OnSearch settles which ancestor is meant, Search hands a query to the
 * runner, and ShowCarriers puts the answer into a new Rows object that the report list reads from.
 * m_rows and m_searched are set together there, and printing, saving and opening a row depend on
 * them. The list keeps a plain pointer to the rows, so it has to be given new ones before the old
 * ones are destroyed.
 */
#include "CarrierSearchDlg.h"

#include "BinaryFraction.h"
#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "HandlerGuard.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ReportListPrint.h"
#include "ReportListSave.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <array>

namespace {

// The order here is the column number the list passes to Rows, so it has to agree with the Column
// enum below: 血量% stands at index 3, which is kBlood.
constexpr ReportColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 90},
    {QT_TRANSLATE_NOOP("Dialog", "区分"), 42},
    {QT_TRANSLATE_NOOP("Dialog", "パターン"), 70},
    {QT_TRANSLATE_NOOP("Dialog", "血量%"), 34, true},
    {QT_TRANSLATE_NOOP("Dialog", "F 5代"), 34, true},
};
enum Column { kName, kCategory, kPattern, kBlood, kInbreeding };

// Indexed by CategoryIndex, so the order must follow it: stallion, broodmare, active horse.
constexpr std::array<std::string_view, 3> kCategoryNames = {
    QT_TRANSLATE_NOOP("CCarrierSearchDlg", "種牡馬"), QT_TRANSLATE_NOOP("CCarrierSearchDlg", "繁殖牝馬"),
    QT_TRANSLATE_NOOP("CCarrierSearchDlg", "現役馬")};

// The depth buttons have consecutive ids from IDC_CARRIER_GEN2, and their position gives the
// depth: the first means 2 generations and the sixth 7. WS_GROUP marks where a radio group starts
// and, on the next control carrying it, where the group ends, so moving or inserting controls can
// change what DDX_Radio reads.
constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "祖先"), SS_LEFT, 8, 6, 40, 8},
    {IDC_CARRIER_STALLION, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), WS_GROUP | WS_TABSTOP, 8, 17, 40, 10},
    {IDC_CARRIER_BROODMARE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), 0, 52, 17, 48, 10},
    {IDC_CARRIER_NAME, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 8, 30, 96, 12},
    {IDC_CARRIER_CANDIDATES, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT,
     8, 45, 96, 60},
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "世代"), 0, 112, 4, 96, 40},
    {IDC_CARRIER_GEN2, ControlKind::autoRadioButton, "2", WS_GROUP | WS_TABSTOP, 118, 15, 26, 10},
    {IDC_CARRIER_GEN2 + 1, ControlKind::autoRadioButton, "3", 0, 148, 15, 26, 10},
    {IDC_CARRIER_GEN2 + 2, ControlKind::autoRadioButton, "4", 0, 178, 15, 26, 10},
    {IDC_CARRIER_GEN2 + 3, ControlKind::autoRadioButton, "5", 0, 118, 28, 26, 10},
    {IDC_CARRIER_GEN2 + 4, ControlKind::autoRadioButton, "6", 0, 148, 28, 26, 10},
    {IDC_CARRIER_GEN7, ControlKind::autoRadioButton, "7", 0, 178, 28, 26, 10},
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "探す対象"), 0, 112, 48, 96, 57},
    {IDC_CARRIER_IN_STALLIONS, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), WS_GROUP | WS_TABSTOP, 118, 59, 80, 10},
    {IDC_CARRIER_IN_BROODMARES, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), WS_TABSTOP, 118, 71, 80, 10},
    {IDC_CARRIER_IN_ACTIVE, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "現役馬"), WS_TABSTOP, 118, 83, 80, 10},
    {IDC_CARRIER_CROSS_ONLY, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "クロスのみ"), WS_TABSTOP, 216, 17, 70, 10},
    {IDC_CARRIER_SEARCH, ControlKind::defPushButton, QT_TRANSLATE_NOOP("Dialog", "検索"), WS_TABSTOP, 216, 32, 56, 14},
    {IDC_CARRIER_COUNT, ControlKind::staticText, "", SS_LEFT, 216, 52, 90, 8},
    {IDC_CARRIER_LIST, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 110, 300, 104, 0, kColumns},
    {IDC_CARRIER_SAVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "保存..."), WS_TABSTOP, 8, 220, 56, 14},
    {IDC_CARRIER_PRINT, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "印刷..."), WS_TABSTOP, 70, 220, 56, 14},
    {IDOK, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "表示"), WS_TABSTOP, 190, 220, 56, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 252, 220, 56, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_CARRIERS,
    .x = 10, .y = 10, .cx = 316, .cy = 242,
    .caption = QT_TRANSLATE_NOOP("Dialog", "血統検索"),
    .fontName = "System",
    .fontPoints = 10,
    .controls = kControls,
};

}  // namespace

// The carriers as the report list asks for them; the coefficient over five
// generations is found for a row when it is first shown or sorted on.
class CCarrierSearchDlg::Rows : public IReportRows {
public:
    // The cache is sized from m_carriers and not from the parameter, which has been moved from by
    // then. This relies on m_carriers being declared before m_inbreeding, since members are
    // initialised in the order of declaration.
    Rows(const CPedigreeDoc& doc, std::vector<CarrierHorse> carriers)
        : m_doc(doc), m_carriers(std::move(carriers)), m_inbreeding(m_carriers.size())
    {
    }

    const std::vector<CarrierHorse>& Carriers() const { return m_carriers; }

    int RowCount() const override { return static_cast<int>(m_carriers.size()); }

    std::string CellText(int row, int column) const override
    {
        const CarrierHorse& carrier = m_carriers[static_cast<std::size_t>(row)];
        switch (column) {
        case kName:
            return PedigreeName(m_doc.Database().StoredName(carrier.horse));
        case kCategory:
            return AfxTranslateSjis("CCarrierSearchDlg", kCategoryNames[static_cast<std::size_t>(CategoryIndex(carrier.horse.category))]);
        case kPattern:
            return carrier.pattern;
        case kBlood:
            return HundredthsPercent(carrier.percent);
        default:
            return Inbreeding(row).text;
        }
    }

    // These two columns hold numbers, which text order would get wrong: 12.5 would come before
    // 6.25. CompareRows treats whatever is not kBlood as the inbreeding column, so a further
    // column named here needs a branch there as well.
    bool HasOwnOrder(int column) const override { return column == kBlood || column == kInbreeding; }

    int CompareRows(int column, int a, int b) const override
    {
        if (column == kBlood) {
            const std::uint32_t x = m_carriers[static_cast<std::size_t>(a)].percent;
            const std::uint32_t y = m_carriers[static_cast<std::size_t>(b)].percent;
            return x < y ? -1 : x > y ? 1 : 0;
        }
        // Sorting on this column asks for the coefficient of each row compared, so the first sort
        // may compute many of them; later sorts read the stored values.
        const double x = Inbreeding(a).value;
        const double y = Inbreeding(b).value;
        return x < y ? -1 : x > y ? 1 : 0;
    }

private:
    // What one row shows and what it is sorted by, kept together so that both come from a single
    // computation.
    struct Coefficient {
        std::string text;
        double value = -1;  // a horse that is its own ancestor sorts first
    };

    // Computes a row's coefficient at the first request and answers from m_inbreeding afterwards.
    // The returned reference stays good as long as the rows do, because the vector is not resized
    // after construction.
    const Coefficient& Inbreeding(int row) const
    {
        std::optional<Coefficient>& known = m_inbreeding[static_cast<std::size_t>(row)];
        if (!known) {
            const HorseRef horse = m_carriers[static_cast<std::size_t>(row)].horse;
            const CInbreeding inbreeding =
                m_doc.InbreedingOf(horse, 5);
            // The dash is stored first, so a horse without a coefficient also counts as known and
            // is not computed again. Its value of -1 lies below any real coefficient, zero
            // included, which keeps such horses apart from those that are merely not inbred.
            known = Coefficient{FixedSjis("―"), -1};
            if (const std::optional<CBinaryFraction>& f = inbreeding.Coefficient())
                known = Coefficient{f->Percent(), f->ToDouble()};
        }
        return *known;
    }

    const CPedigreeDoc& m_doc;
    std::vector<CarrierHorse> m_carriers;
    // Mutable because the list reads cells through const methods, and those fill this cache. An
    // empty entry means not yet computed, which differs from a computed entry showing the dash.
    mutable std::vector<std::optional<Coefficient>> m_inbreeding;
};

BEGIN_MESSAGE_MAP(CCarrierSearchDlg, CDialog)
    ON_BN_CLICKED(IDC_CARRIER_SEARCH, OnSearch)
    ON_BN_CLICKED(IDC_CARRIER_SAVE, OnSave)
    ON_BN_CLICKED(IDC_CARRIER_PRINT, OnPrint)
    ON_NM_ACTIVATE(IDC_CARRIER_LIST, OnActivate)
    ON_LBN_DBLCLK(IDC_CARRIER_CANDIDATES, OnSearch)
END_MESSAGE_MAP()

CCarrierSearchDlg::CCarrierSearchDlg(CPedigreeDoc* pDoc, std::optional<HorseRef> ancestor, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_pDoc(pDoc),
      m_picker(*this, *pDoc, IDC_CARRIER_NAME, IDC_CARRIER_CANDIDATES, CHorsePicker::PickRule::selectionForItsName),
      m_ancestor(ancestor)
{
    // Fills the name box and the category button from the horse handed in. m_ancestorName keeps a
    // second copy of the name, which OnSearch compares with the box to see whether the user has
    // changed it.
    if (ancestor) {
        m_nAncestorCategory = CategoryIndex(ancestor->category);
        m_ancestorName = std::string(pDoc->Database().StoredName(*ancestor));
        m_strName = m_ancestorName;
    }
}

// Defined here because Rows is incomplete in the header, and the unique_ptr needs the whole type
// to delete it.
CCarrierSearchDlg::~CCarrierSearchDlg() = default;

// Gives an empty list until a search has succeeded. The reference points into the current rows, so
// it must not be kept across another search, which replaces them.
const std::vector<CarrierHorse>& CCarrierSearchDlg::Carriers() const
{
    static const std::vector<CarrierHorse> none;
    return m_rows ? m_rows->Carriers() : none;
}

// The cast holds because the template creates this id as a reportList control. The control must
// exist, so this is for use while the dialog window is open.
CReportList& CCarrierSearchDlg::List() const
{
    return static_cast<CReportList&>(*GetDlgItem(IDC_CARRIER_LIST));
}

void CCarrierSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_CARRIER_STALLION, m_nAncestorCategory);
    m_picker.ExchangeName(pDX, m_strName);
    // Exchanges the button's position and not the depth itself: position 3, the default, stands
    // for 5 generations, and 2 is added wherever the depth is needed.
    DDX_Radio(pDX, IDC_CARRIER_GEN2, m_nGenerations);
    DDX_Check(pDX, IDC_CARRIER_IN_STALLIONS, m_bInStallions);
    DDX_Check(pDX, IDC_CARRIER_IN_BROODMARES, m_bInBroodmares);
    DDX_Check(pDX, IDC_CARRIER_IN_ACTIVE, m_bInActive);
    DDX_Check(pDX, IDC_CARRIER_CROSS_ONLY, m_bCrossOnly);
}

BOOL CCarrierSearchDlg::OnInitDialog()
{
    // Attached before the base call, because CDialog::OnInitDialog runs the first data exchange,
    // and DoDataExchange already goes through the picker for the name.
    m_picker.Attach();
    const BOOL result = CDialog::OnInitDialog();
    if (m_ancestor)
        Search(*m_ancestor);
    return result;
}

// Searches by the record handed to the constructor while name and category are unchanged, and
// otherwise looks the typed name up. The distinction matters when several records bear one name,
// since a lookup by name could settle on another horse.
void CCarrierSearchDlg::OnSearch()
{
    if (!UpdateData(TRUE))
        return;
    // The chart's box counts by record while its name stands in the box.
    if (m_ancestor && m_strName == m_ancestorName && CategoryIndex(m_ancestor->category) == m_nAncestorCategory) {
        Search(*m_ancestor);
        return;
    }
    // From here on the typed name decides. Typing the original name again later does not bring the
    // record back, and goes through the picker too.
    m_ancestor.reset();
    // A radio group with no button checked names no file: nothing to look up.
    const std::optional<Category> category = CategoryFromInt(m_nAncestorCategory);
    if (!category)
        return;
    // If the picker finds no horse, no search starts and the rows listed before stay.
    if (const std::optional<HorseRef> found = m_picker.Find(*category, m_strName))
        Search(*found);
}

// Starts the search on the runner and waits briefly for it. The query is copied into the job, so
// changing the controls while it runs does not alter what is being searched.
void CCarrierSearchDlg::Search(HorseRef ancestor)
{
    // With no file chosen there is nothing to search, so the user is told and the earlier result
    // stays in place.
    if (m_bInStallions == 0 && m_bInBroodmares == 0 && m_bInActive == 0) {
        MessageBox(AfxTranslateSjis("CCarrierSearchDlg", "探す対象を少なくとも一つ選んでください。"),
                   AfxTranslateSjis("CCarrierSearchDlg", "血統検索"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CarrierQuery query;
    query.ancestor = ancestor;
    // Button position to depth: position 0 gives 2 generations, position 5 gives 7.
    query.generations = m_nGenerations + 2;
    // The order is stallions, broodmares, active horses; swapping two entries would search the
    // wrong file without an error.
    query.files = {m_bInStallions != 0, m_bInBroodmares != 0, m_bInActive != 0};
    query.crossOnly = m_bCrossOnly != 0;
    // A record file that cannot be read is the framework's message, naming
    // the file and the reason; the list stays as it was.
    m_search.Start<std::vector<CarrierHorse>>(
        [&database = m_pDoc->Database(), query](CJob&) { return FindCarriers(database, query); },
        [this, ancestor](std::vector<CarrierHorse> carriers) { ShowCarriers(ancestor, std::move(carriers)); }, {},
        [this](std::exception_ptr e) {
            // Replaces 計算中 with the count of the rows still listed, or with nothing if no search
            // has succeeded yet.
            ShowCount();
            AfxReportHandlerException(HandlerKind::command, e);
        });
    GetDlgItem(IDC_CARRIER_COUNT)->SetWindowText(AfxTranslateSjis("CCarrierSearchDlg", "計算中"));
    // A search that ends within this time shows its rows before the handler returns; a longer one
    // delivers them later through ShowCarriers.
    m_search.WaitFor(kQuickAnswerMs);
}

// Takes over a finished search. The rows and the ancestor they belong to change together, so that
// a printed or saved list bears the name of the horse that was searched, whatever the name box
// says by then.
void CCarrierSearchDlg::ShowCarriers(HorseRef ancestor, std::vector<CarrierHorse> carriers)
{
    if (GetSafeHwnd() == nullptr)
        return;  // closed meanwhile
    m_searched = ancestor;
    auto rows = std::make_unique<Rows>(*m_pDoc, std::move(carriers));
    // The list must let go of the old rows before the next line destroys them, so it gets the new
    // ones first. Assigning m_rows earlier would leave the list pointing at freed memory.
    List().SetRows(rows.get());
    m_rows = std::move(rows);
    ShowCount();
}

void CCarrierSearchDlg::ShowCount()
{
    // The control is checked for because a failed search also ends up here, possibly after the
    // window has closed.
    if (CWnd* count = GetDlgItem(IDC_CARRIER_COUNT))
        count->SetWindowText(m_rows ? std::to_string(m_rows->RowCount()) + AfxTranslateSjis("CCarrierSearchDlg", " 頭") : std::string());
}

// Does not call the base class, so the dialog closes on a selected row and otherwise just beeps.
void CCarrierSearchDlg::OnOK()
{
    OnActivate();
}

void CCarrierSearchDlg::OnActivate()
{
    const int row = List().GetSelectedRow();
    if (!m_rows || row < 0) {
        AfxMessageBeep(MB_OK);
        return;
    }
    // The horse is copied out before the dialog ends, so the caller can read m_chosen without the
    // rows.
    m_chosen = m_rows->Carriers()[static_cast<std::size_t>(row)].horse;
    EndDialog(IDOK);
}

void CCarrierSearchDlg::OnPrint()
{
    if (!m_rows || !m_searched) {
        AfxMessageBeep(MB_OK);
        return;
    }
    // The heading takes its horse from m_searched, not from the name box, which may have been
    // edited since the search.
    AskAndPrintReportList(*this, List(), kColumns,
                          {AfxTranslateSjis("Dialog", "血統検索"), PedigreeName(m_pDoc->Database().StoredName(*m_searched)),
                           AfxFormatSjis("CCarrierSearchDlg", QT_TRANSLATE_NOOP("CCarrierSearchDlg", "%1代以内"),
                                         {std::to_string(m_nGenerations + 2)}),
                           {}});
}

void CCarrierSearchDlg::OnSave()
{
    if (!m_rows || !m_searched) {
        AfxMessageBeep(MB_OK);
        return;
    }
    ReportListExport what;
    what.listName = "血統検索";
    what.sjisHorse = PedigreeName(m_pDoc->Database().StoredName(*m_searched));
    // For a horse X at 5 generations with 12 rows this gives "血統検索 X 5代以内  12 頭". Unlike the print
    // heading, these words do not pass through AfxTranslateSjis.
    what.sjisTitle = FixedSjis("血統検索 ") + what.sjisHorse + " " + std::to_string(m_nGenerations + 2) +
                     FixedSjis("代以内  ") + std::to_string(List().GetRowCount()) + FixedSjis(" 頭");
    SaveReportList(*this, List(), kColumns, AfxTranslate("CCarrierSearchDlg", "血統検索の保存"), what, ReportFolderOf(*m_pDoc));
}
