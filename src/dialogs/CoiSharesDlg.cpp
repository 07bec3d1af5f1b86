/*
 * Shows how the inbreeding coefficient of the chart's horse divides among its common ancestors, to
 * a depth the user picks. OnInitDialog, the depth buttons and the show button all end in Show,
 * which empties the list and starts the computation on the runner; ShowFound then fills in the
 * total line and new rows. m_rows is null from the start of a computation until its success, and
 * the other handlers take that as having nothing to open, print or save. The report list holds a
 * plain pointer to the rows, so it is detached before they are freed.
 */
#include "CoiSharesDlg.h"

#include "AncestorShareRows.h"
#include "BinaryFraction.h"
#include "Controls.h"
#include "CrossVia.h"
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

#include <charconv>
#include <utility>

#include <QLineEdit>

namespace {

// The first three columns are answered by CAncestorShareRows and the rest by Rows below. Position
// is the column number, so entries must keep the order of the Column enum.
constexpr ReportColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 90},
    {QT_TRANSLATE_NOOP("Dialog", "区分"), 42},
    {QT_TRANSLATE_NOOP("Dialog", "分担%"), 38, true},
    {QT_TRANSLATE_NOOP("Dialog", "父側本数"), 36, true},
    {QT_TRANSLATE_NOOP("Dialog", "母側本数"), 36, true},
    {QT_TRANSLATE_NOOP("Dialog", "近い世代"), 50},
    {QT_TRANSLATE_NOOP("Dialog", "血量%"), 34, true},
    {QT_TRANSLATE_NOOP("Dialog", "経由"), 120},
    {QT_TRANSLATE_NOOP("Dialog", "本数"), 30, true},
};
// 経由 and 本数: through whom a cross of the chart's five generations comes.
enum Column { kSireLines = CAncestorShareRows::kLeadingColumns, kDamLines, kNearest, kBlood, kVia, kViaLines };

// Shared by the window title, the message box and the print heading, which translate it under the
// "Dialog" context.
constexpr std::string_view kCaption = QT_TRANSLATE_NOOP("Dialog", "近交分析");

// The four depth buttons form one radio group, and their order gives the value DDX_Radio stores in
// m_nDepth. WS_GROUP on the edit box ends that group, so a further depth button belongs before it.
constexpr DialogControl kControls[] = {
    {IDC_SHARES_TOPIC, ControlKind::staticText, "", SS_LEFT, 8, 6, 200, 8},
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "世代"), 0, 8, 18, 200, 26},
    {IDC_SHARES_GEN5, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "5代"), WS_GROUP | WS_TABSTOP, 14, 29, 28, 10},
    {IDC_SHARES_GEN30, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "30代"), 0, 44, 29, 32, 10},
    {IDC_SHARES_GEN_ALL, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "全代"), 0, 78, 29, 32, 10},
    {IDC_SHARES_GEN_OTHER, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "世代数"), 0, 112, 29, 40, 10},
    {IDC_SHARES_GENERATIONS, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 154, 28, 24,
     12},
    {IDC_SHARES_SHOW, ControlKind::defPushButton, QT_TRANSLATE_NOOP("Dialog", "表示"), WS_TABSTOP, 216, 26, 56, 14},
    {IDC_SHARES_TOTAL, ControlKind::staticText, "", SS_LEFT, 8, 50, 340, 8},
    {IDC_SHARES_LIST, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 62, 340, 140, 0, kColumns},
    {IDC_SHARES_SIBLINGS, ControlKind::staticText, "", SS_LEFT, 8, 206, 340, 8},
    {IDC_SHARES_SAVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "保存..."), WS_TABSTOP, 8, 218, 56, 14},
    {IDC_SHARES_PRINT, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "印刷..."), WS_TABSTOP, 70, 218, 56, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 292, 218, 56, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_COI_SHARES,
    .x = 10, .y = 10, .cx = 356, .cy = 240,
    .caption = kCaption,
    .fontName = "System",
    .fontPoints = 10,
    .controls = kControls,
};

}  // namespace

// Adds to the ancestor rows the columns of this dialog: lines on each side, nearest generations,
// blood, and the offspring through which a cross comes. It owns both the shares and the crosses,
// so the cells do not depend on the result object handed in.
class CCoiSharesDlg::Rows : public CAncestorShareRows {
public:
    Rows(const CHorseDatabase& database, CoiShares shares, std::vector<CrossVia> via)
        : CAncestorShareRows(database), m_shares(std::move(shares)), m_via(std::move(via))
    {
    }

    const CoiShares& Shares() const { return m_shares; }
    const std::vector<CoiShare>& Ancestors() const override { return m_shares.ancestors; }

protected:
    std::string OwnCellText(const CoiShare& share, int column) const override
    {
        switch (column) {
        case kNearest:
            return share.NearestText();
        case kVia:
            if (const CrossVia* via = ViaOf(share))
                return OffspringText(*via);
            return {};
        case kViaLines:
            // An ancestor without a cross in m_via gets an empty cell here, although NumberOf
            // counts it as 0 when sorting. Showing 0 would suggest that a cross had been found.
            return ViaOf(share) ? std::to_string(NumberOf(share, column)) : std::string();
        case kBlood:
            return HundredthsPercent(share.bloodHundredths);
        default:
            return std::to_string(NumberOf(share, column));
        }
    }

    // These two columns hold text. NumberOf has no value of its own for them and would answer with
    // the blood, so they must not be treated as numbers.
    bool IsNumberColumn(int column) const override { return column != kNearest && column != kVia; }

    // Supplies both the printed counts and the values that CompareRows sorts by. Blood stays in
    // whole hundredths, which compares exactly.
    std::uint64_t NumberOf(const CoiShare& share, int column) const override
    {
        switch (column) {
        case kSireLines:
            return share.sireLines;
        case kDamLines:
            return share.damLines;
        case kViaLines:
            return ViaOf(share) ? static_cast<std::uint64_t>(ViaOf(share)->Lines()) : 0;
        default:
            return share.bloodHundredths;
        }
    }

private:
    // The cross panel tells horses apart by name, and so does this.
    const CrossVia* ViaOf(const CoiShare& share) const
    {
        // Gives null when the ancestor is not among the crosses, so each caller checks. Names are
        // compared in display form, hence PedigreeName around the stored name.
        return FindCrossVia(m_via, PedigreeName(Database().StoredName(share.ancestor)));
    }

    CoiShares m_shares;
    std::vector<CrossVia> m_via;
};

BEGIN_MESSAGE_MAP(CCoiSharesDlg, CDialog)
    ON_BN_CLICKED(IDC_SHARES_SHOW, OnOK)
    ON_BN_CLICKED(IDC_SHARES_GEN5, OnDepthClicked)
    ON_BN_CLICKED(IDC_SHARES_GEN30, OnDepthClicked)
    ON_BN_CLICKED(IDC_SHARES_GEN_ALL, OnDepthClicked)
    ON_BN_CLICKED(IDC_SHARES_GEN_OTHER, OnDepthClicked)
    ON_BN_CLICKED(IDC_SHARES_SAVE, OnSave)
    ON_BN_CLICKED(IDC_SHARES_PRINT, OnPrint)
    ON_NM_ACTIVATE(IDC_SHARES_LIST, OnActivate)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCoiSharesDlg::CCoiSharesDlg(CPedigreeDoc* pDoc, CWnd* pParent) : CDialog(kTemplate, pParent), m_pDoc(pDoc) {}

// The runner, the last member, stops the work and waits for it first.
CCoiSharesDlg::~CCoiSharesDlg() = default;

// Gives an empty result while nothing is shown. The reference points into the current rows and is
// void once Show is called again.
const CoiShares& CCoiSharesDlg::Shares() const
{
    static const CoiShares none;
    return m_rows ? m_rows->Shares() : none;
}

CReportList& CCoiSharesDlg::List() const
{
    return static_cast<CReportList&>(*GetDlgItem(IDC_SHARES_LIST));
}

// Tells whether shares are on display after waiting up to the given time. A computation that
// failed has ended too, but leaves m_rows null and so gives false.
bool CCoiSharesDlg::WaitForShares(int milliseconds)
{
    return (m_runner.WaitFor(milliseconds) || !m_runner.IsRunning()) && m_rows != nullptr;
}

void CCoiSharesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SHARES_GEN5, m_nDepth);
    DDX_Text(pDX, IDC_SHARES_GENERATIONS, m_strGenerations);
}

BOOL CCoiSharesDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The full siblings of the chart, the same blood again where neither is repeated.
    if (const std::string siblings = FullSiblingsText(FindFullSiblings(m_pDoc->Database(), m_pDoc->Pedigree()));
        !siblings.empty())
        GetDlgItem(IDC_SHARES_SIBLINGS)->SetWindowText(AfxTranslateSjis("CCoiSharesDlg", "全きょうだい: ") + siblings);
    // Slot 0 of the chart is the horse itself; a chart without slots leaves the topic empty.
    GetDlgItem(IDC_SHARES_TOPIC)->SetWindowText(m_pDoc->SlotNames().empty() ? std::string() : m_pDoc->SlotNames()[0]);
    // A depth typed is a choice of 世代数, so that Enter in the box shows it.
    if (QLineEdit* line = static_cast<CEdit&>(*GetDlgItem(IDC_SHARES_GENERATIONS)).LineEdit())
        QObject::connect(line, &QLineEdit::textEdited, line, [this] {
            // All four buttons are set by hand, so exactly one is checked afterwards. textEdited
            // is sent for the user's typing and not for text set by the program, so filling the
            // box during data exchange does not change the choice.
            for (const int id : {IDC_SHARES_GEN5, IDC_SHARES_GEN30, IDC_SHARES_GEN_ALL, IDC_SHARES_GEN_OTHER})
                static_cast<CButton&>(*GetDlgItem(id)).SetCheck(id == IDC_SHARES_GEN_OTHER ? 1 : 0);
        });
    // Starts with five generations directly, without going through OnOK and its reading of the
    // controls.
    Show(5);
    return result;
}

// Reads the chosen depth and shows it. The base class is not called, so neither the show button
// nor Enter closes the dialog.
void CCoiSharesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // For a typed depth this first value is a placeholder that the parsing below replaces; any
    // failure there returns before it could be used.
    int generations = m_nDepth == fiveGenerations ? 5 : m_nDepth == thirtyGenerations ? 30 : CoiShares::kAllGenerations;
    if (m_nDepth == typedGenerations) {
        const char* end = m_strGenerations.data() + m_strGenerations.size();
        const auto [at, error] = std::from_chars(m_strGenerations.data(), end, generations);
        // The whole text must be a number in range. An empty box fails with an error, "12x"
        // because parsing stops before the end, and 0 because it is below 1. from_chars also
        // refuses a leading space or plus sign, and reports an error for a number too large for an
        // int.
        if (error != std::errc() || at != end || generations < 1 || generations > CInbreeding::kMaxGenerations) {
            MessageBox(AfxTranslateSjis("CCoiSharesDlg", "世代数は 1 から 30 までの数で入力してください。"),
                       AfxTranslateSjis("Dialog", kCaption),
                       MB_OK | MB_ICONEXCLAMATION);
            GetDlgItem(IDC_SHARES_GENERATIONS)->SetFocus();
            return;
        }
    }
    Show(generations);
}

// Choosing a depth shows it at once, without the show button. If the box already holds a number,
// clicking 世代数 uses it straight away.
void CCoiSharesDlg::OnDepthClicked()
{
    if (!UpdateData(TRUE))
        return;
    // 世代数 with an empty box waits for the number.
    if (m_nDepth == typedGenerations && m_strGenerations.empty()) {
        GetDlgItem(IDC_SHARES_GENERATIONS)->SetFocus();
        return;
    }
    OnOK();
}

void CCoiSharesDlg::OnCancel()
{
    m_runner.Cancel();
    CDialog::OnCancel();
}

void CCoiSharesDlg::OnDestroy()
{
    // Covers endings that bypass OnCancel, such as opening an ancestor, which calls EndDialog
    // directly.
    m_runner.Cancel();
}

namespace {

std::string DepthText(int generations)
{
    return generations == CoiShares::kAllGenerations ? AfxTranslateSjis("CCoiSharesDlg", "全代")
                                                       : AfxFormatSjis("CCoiSharesDlg", QT_TRANSLATE_NOOP("CCoiSharesDlg", "%1代"), {std::to_string(generations)});
}

}  // namespace

void CCoiSharesDlg::Show(int generations)
{
    // Slot 1 is the sire and slot 2 the dam. With fewer than three slots there are no parents to
    // compare, and the dialog is left as it was.
    const std::vector<std::uint32_t>& offsets = m_pDoc->SlotOffsets();
    if (offsets.size() < 3)
        return;
    const CHorseDatabase& database = m_pDoc->Database();
    const HorseRef sire = HorseRef::AtOffset(Category::stallion, offsets[1]);
    const HorseRef dam = HorseRef::AtOffset(Category::broodmare, offsets[2]);
    const std::optional<HorseRef> self = m_pDoc->TopicHorse();
    // The list goes while the new depth's shares are found: it never shows
    // another depth than the one chosen.
    List().SetRows(nullptr);
    // Must follow SetRows(nullptr): freeing the rows first would leave the list with a dangling
    // pointer.
    m_rows.reset();
    GetDlgItem(IDC_SHARES_TOTAL)->SetWindowText(AfxTranslateSjis("CCoiSharesDlg", "近交係数 ") + DepthText(generations) + " " +
                                                AfxTranslateSjis("CCoiSharesDlg", "計算中"));
    // A record file that cannot be read is the framework's message, naming
    // the file and the reason, on the window's thread; a job stopped by
    // another depth or by the dialog closing hands nothing back.
    m_runner.Start<CoiShares>(
        [&database, self, sire, dam, generations](CJob& job) {
            // Runs away from the window's thread, so it uses copies of the horses and touches no
            // controls. The database is captured by reference and has to outlive the job.
            // CancelledFunction lets the computation notice that it is no longer wanted.
            return ComputeCoiShares(database, self, sire, dam, generations, job.CancelledFunction());
        },
        [this](CoiShares shares) { ShowFound(std::move(shares)); }, {},
        [this](std::exception_ptr error) {
            // Removes 計算中; the list remains empty, as its rows were dropped before the start.
            GetDlgItem(IDC_SHARES_TOTAL)->SetWindowText("");
            AfxReportHandlerException(HandlerKind::command, std::move(error));
        });
    // A quick result appears before this returns, so short computations do not flicker through the
    // waiting text; slower ones arrive later in ShowFound.
    m_runner.WaitFor(kQuickAnswerMs);
}

void CCoiSharesDlg::ShowFound(CoiShares shares)
{
    const CHorseDatabase& database = m_pDoc->Database();
    // The depth comes from the result and not from the buttons, which may have been changed since
    // the computation began.
    std::string total = AfxTranslateSjis("CCoiSharesDlg", "近交係数 ") + DepthText(shares.generations) + " ";
    if (shares.ownAncestor)
        total += PedigreeName(database.StoredName(*shares.ownAncestor)) + AfxTranslateSjis("CCoiSharesDlg", " が自身の祖先のため、係数はありません");
    else
        total += shares.coefficient.Percent() + "% (" + shares.coefficient.Decimal(10) + ")  " +
                 AfxTranslateSjis("CCoiSharesDlg", "共通祖先 ") + std::to_string(shares.ancestors.size()) + AfxTranslateSjis("CCoiSharesDlg", " 頭");
    GetDlgItem(IDC_SHARES_TOTAL)->SetWindowText(total);
    // Shares is moved away here, so the total line has to be built before. Replacing m_rows
    // directly is possible because Show has already detached the list. The crosses come from the
    // chart's pedigree and do not change with the chosen depth.
    m_rows = std::make_unique<Rows>(database, std::move(shares), ComputeCrossVia(m_pDoc->Pedigree()));
    List().SetRows(m_rows.get());
}

void CCoiSharesDlg::OnActivate()
{
    // While a computation runs m_rows is null, and the call beeps and leaves the dialog open.
    EndWithOpenedAncestor(*this, List(), m_rows.get(), m_chosen);
}

void CCoiSharesDlg::OnPrint()
{
    if (!m_rows) {
        AfxMessageBeep(MB_OK);
        return;
    }
    // The total line is taken from the screen as it stands, so the printout carries the same depth
    // and coefficient as the list.
    AskAndPrintReportList(*this, List(), kColumns,
                          {AfxTranslateSjis("Dialog", kCaption), m_pDoc->SlotNames().empty() ? std::string() : m_pDoc->SlotNames()[0],
                           GetDlgItemText(IDC_SHARES_TOTAL), {}});
}

void CCoiSharesDlg::OnSave()
{
    if (!m_rows) {
        AfxMessageBeep(MB_OK);
        return;
    }
    ReportListExport what;
    what.listName = "近交分析";
    what.sjisHorse = m_pDoc->SlotNames().empty() ? std::string() : m_pDoc->SlotNames()[0];
    // Joins the horse's name and the total line on screen, so the saved title also states the
    // depth and the coefficient.
    what.sjisTitle = what.sjisHorse + "  " + GetDlgItemText(IDC_SHARES_TOTAL);
    SaveReportList(*this, List(), kColumns, AfxTranslate("CCoiSharesDlg", "近交分析の保存"), what, ReportFolderOf(*m_pDoc));
}
