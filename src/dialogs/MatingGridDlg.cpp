/*
 * Computes a table of trial matings, broodmares against shortlisted stallions, and lets the user
 * sort, print, save or open a cell of it. The column layout is built from the stallion names
 * before the dialog base is constructed, since the number of columns depends on them. OnOK
 * collects the broodmares and Start computes the grid on the runner's thread; ShowGrid then takes
 * ownership of it and points the row adapter at it. The adapter borrows the grid, so the list has
 * to drop its rows before a grid is replaced. Row and column indices refer to the grid as
 * computed, even after the user has sorted or moved things.
 */
#include "MatingGridDlg.h"

#include "Controls.h"
#include "DataExchange.h"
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
#include "ShiftJis.h"
#include "Shortlist.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr std::string_view kComputing = QT_TRANSLATE_NOOP("CMatingGridDlg", "計算中");
constexpr std::string_view kNoStallions = QT_TRANSLATE_NOOP("CMatingGridDlg", "候補リストに種牡馬がありません。配合検討の「候補」か血統図の右クリックで加えて下さい。");
constexpr std::string_view kNoDams = QT_TRANSLATE_NOOP("CMatingGridDlg", "候補リストに繁殖牝馬がありません。");
constexpr std::string_view kHorses = QT_TRANSLATE_NOOP("CMatingGridDlg", "頭");
constexpr std::string_view kCaption = QT_TRANSLATE_NOOP("Dialog", "配合表");
constexpr int kDamColumnWidth = 90;
constexpr int kStallionColumnWidth = 56;

std::vector<HorseRef> ShortlistedHorses(CPedigreeDoc& doc, Category category)
{
    // The shortlist is built from the profile on each call and gives just the entries that resolve
    // to a horse in the database.
    return CShortlist(doc.Profile(), category).ResolvedHorses(doc.Database());
}

// The names come in the order of ShortlistedHorses, the same call that fills m_sires. The two must
// agree, because column 1 + s is captioned from here while its cells belong to m_sires[s].
std::vector<std::string> StallionNames(CPedigreeDoc& doc)
{
    std::vector<std::string> names;
    for (const HorseRef sire : ShortlistedHorses(doc, Category::stallion))
        names.push_back(PedigreeName(doc.Database().StoredName(sire)));
    return names;
}

}  // namespace

// --- CMatingGridRows ---

void CMatingGridRows::SetGrid(const CHorseDatabase* database, const CMatingGrid* grid, Figure figure)
{
    // Both pointers are borrowed. The grid has to outlive its use here or be replaced by another
    // SetGrid call.
    m_database = database;
    m_grid = grid;
    m_figure = figure;
    bool any = false;
    m_low = m_high = 0;
    // With a null grid RowCount is 0, so the inner loop never touches the pointer.
    for (int row = 0; row < RowCount(); ++row)
        for (int sire = 0; sire < static_cast<int>(grid->Sires().size()); ++sire)
            if (const std::optional<double> value = Value(row, sire)) {
                // The first figure found sets both ends, and cells without a figure are passed
                // over. Figures 2, none and 5 give a low of 2 and a high of 5; with no figure at
                // all both stay 0.
                m_low = any ? std::min(m_low, *value) : *value;
                m_high = any ? std::max(m_high, *value) : *value;
                any = true;
            }
}

int CMatingGridRows::RowCount() const
{
    return m_grid ? static_cast<int>(m_grid->Dams().size()) : 0;
}

std::optional<double> CMatingGridRows::Value(int row, int sire) const
{
    const MatingCandidate& cell = m_grid->Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(sire));
    if (m_figure == Figure::allGenerations)
        return cell.allGenerations;
    // fiveGenerations only tells whether there is a figure. The number that is compared and
    // coloured is fiveValue.
    return cell.fiveGenerations ? std::optional<double>(cell.fiveValue) : std::nullopt;
}

std::string CMatingGridRows::CellText(int row, int column) const
{
    if (column == 0)
        return PedigreeName(m_database->StoredName(m_grid->Dams().at(static_cast<std::size_t>(row))));
    // Stallion columns are shifted by one for the broodmare column, so column 3 is stallion 2.
    const int sire = column - 1;
    const MatingCandidate& cell = m_grid->Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(sire));
    // The per cent as the planner shows it, then the crosses the mating makes.
    const std::string figure = m_figure == Figure::allGenerations ? PercentText(cell.allGenerations)
                                                                  : PercentText(cell.fiveGenerations);
    // A mating with three new crosses ends in "(3)" after its per cent.
    return figure + " (" + std::to_string(cell.newCrossCount) + ")";
}

int CMatingGridRows::CompareRows(int column, int a, int b) const
{
    // Column 0 must not come here: it would make the stallion index -1. HasOwnOrder keeps it out
    // by answering false for that column.
    const int sire = column - 1;
    const std::optional<double> x = Value(a, sire);
    const std::optional<double> y = Value(b, sire);
    // A cell without a figure after every figure.
    if (x.has_value() != y.has_value())
        return x ? -1 : 1;
    // Two cells without a figure skip this test and go on to the cross counts.
    if (x && *x != *y)
        return *x < *y ? -1 : 1;
    const int newX = m_grid->Cell(static_cast<std::size_t>(a), static_cast<std::size_t>(sire)).newCrossCount;
    const int newY = m_grid->Cell(static_cast<std::size_t>(b), static_cast<std::size_t>(sire)).newCrossCount;
    if (newX != newY)
        return newX < newY ? -1 : 1;
    // The row number settles what is still equal, so two different rows never compare as equal and
    // their order is fixed.
    return a < b ? -1 : a > b ? 1 : 0;
}

std::optional<std::uint32_t> CMatingGridRows::CellBackground(int row, int column) const
{
    if (column == 0)
        return std::nullopt;
    // The low and high are those of the whole grid, so a shade means the same in every column.
    return Colour(Value(row, column - 1), m_low, m_high);
}

std::uint32_t CMatingGridRows::Colour(std::optional<double> value, double low, double high)
{
    // A cell without a figure gets a grey that lies outside the green to red scale.
    if (!value)
        return 0xD8D8D8;
    // When all figures are equal, high is not above low; t is then 0, which avoids a division by
    // zero and gives the pale green end.
    const double t = high > low ? std::clamp((*value - low) / (high - low), 0.0, 1.0) : 0.0;
    // From 0xDCF2DC (pale green) to 0xF6C4C4 (pale red).
    const auto mix = [t](int from, int to) {
        return static_cast<std::uint32_t>(std::lround(from + (to - from) * t));
    };
    // The three channels are mixed separately and packed as red, green, blue. With low 2, high 6
    // and value 4, t is 0.5, the channels are 0xE9, 0xDB and 0xD0, and the colour is 0xE9DBD0.
    return mix(0xDC, 0xF6) << 16 | mix(0xF2, 0xC4) << 8 | mix(0xDC, 0xC4);
}

// --- the template ---

MatingGridLayout::MatingGridLayout(const std::vector<std::string>& sjisStallionNames)
{
    // The members are filled in the order captions, columns, controls, template, since each is
    // built from the one before. All captions are in place before the first column is made from
    // them, so no caption moves while the vector grows.
    captions.push_back(AfxTranslate("Dialog", "繁殖牝馬"));
    for (const std::string& name : sjisStallionNames)
        captions.push_back(SjisToUtf8(name));
    columns.push_back({captions[0], kDamColumnWidth});
    // Caption i belongs to stallion i - 1, caption 0 being the broodmare column's.
    for (std::size_t i = 1; i < captions.size(); ++i)
        columns.push_back({captions[i], kStallionColumnWidth, true});
    controls = {
        {IDC_GRID_SHORTLISTED_DAMS, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "候補の繁殖牝馬"), WS_GROUP | WS_TABSTOP, 8, 8, 70, 10},
        {IDC_GRID_ALL_DAMS, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "全繁殖牝馬"), 0, 80, 8, 60, 10},
        {IDC_GRID_FIVE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "F 5代"), WS_GROUP | WS_TABSTOP, 150, 8, 36, 10},
        {IDC_GRID_ALL, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "F 全代"), 0, 188, 8, 40, 10},
        {IDOK, ControlKind::defPushButton, QT_TRANSLATE_NOOP("Dialog", "表示"), WS_TABSTOP | WS_GROUP, 232, 6, 44, 14},
        {IDC_GRID_STATUS, ControlKind::staticText, "", SS_LEFT, 8, 24, 330, 8},
        {IDC_GRID_LIST, ControlKind::reportList, "", WS_BORDER | WS_TABSTOP, 8, 36, 330, 200, 0, columns},
        {IDC_GRID_SORT_COLUMNS, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "行で並べ替え"), WS_TABSTOP, 8, 242, 60, 14},
        {IDC_GRID_PRINT, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "印刷..."), WS_TABSTOP, 88, 242, 56, 14},
        {IDC_GRID_OPEN, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "試験配合"), WS_TABSTOP, 150, 242, 56, 14},
        {IDC_GRID_SAVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "保存..."), WS_TABSTOP, 214, 242, 56, 14},
        {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 282, 242, 56, 14},
    };
    // The template comes last, once the list control has its columns and the control table is
    // complete. CMatingGridDlg inherits this struct ahead of CDialog so that the base constructor
    // gets a finished template.
    dialogTemplate = DialogTemplate{
        .id = IDD_MATING_GRID,
        .x = 10, .y = 10, .cx = 346, .cy = 262,
        .caption = kCaption,
        .fontName = "System",
        .fontPoints = 14,
        .controls = controls,
    };
}

// --- CMatingGridDlg ---

BEGIN_MESSAGE_MAP(CMatingGridDlg, CDialog)
    ON_NM_ACTIVATE(IDC_GRID_LIST, OnOpenMating)
    ON_BN_CLICKED(IDC_GRID_OPEN, OnOpenMating)
    ON_BN_CLICKED(IDC_GRID_SORT_COLUMNS, OnSortColumns)
    ON_BN_CLICKED(IDC_GRID_SAVE, OnSave)
    ON_BN_CLICKED(IDC_GRID_PRINT, OnPrint)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMatingGridDlg::CMatingGridDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : MatingGridLayout(StallionNames(*pDoc)),
      CDialog(dialogTemplate, pParent),
      m_pDoc(pDoc),
      m_sires(ShortlistedHorses(*pDoc, Category::stallion))
{
}

CMatingGridDlg::~CMatingGridDlg() = default;

CReportList& CMatingGridDlg::List() const
{
    return static_cast<CReportList&>(*GetDlgItem(IDC_GRID_LIST));
}

void CMatingGridDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_GRID_SHORTLISTED_DAMS, m_nDams);
    DDX_Radio(pDX, IDC_GRID_FIVE, m_nFigure);
}

BOOL CMatingGridDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // Without stallions the table would have no column but the broodmares', so the dialog tells
    // the user and ends itself before anything is computed.
    if (m_sires.empty()) {
        MessageBox(AfxTranslateSjis("CMatingGridDlg", kNoStallions), AfxTranslateSjis("Dialog", kCaption), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // Without shortlisted broodmares the grid is of the whole file.
    if (ShortlistedHorses(*m_pDoc, Category::broodmare).empty()) {
        m_nDams = 1;
        // The new value must be put into the radio buttons, because OnOK below reads them back and
        // would otherwise return m_nDams to 0.
        UpdateData(FALSE);
    }
    // The first grid is started as if 表示 had been pressed.
    OnOK();
    return result;
}

void CMatingGridDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CMatingGridRows::Figure figure =
        m_nFigure == 1 ? CMatingGridRows::Figure::allGenerations : CMatingGridRows::Figure::fiveGenerations;
    // Each cell carries both figures, so a change of figure alone needs no new computation.
    // SetGrid runs again because the low and high of the colours belong to one figure.
    if (m_grid && m_nShownDams == m_nDams) {
        if (figure != m_rows.ShownFigure()) {
            m_rows.SetGrid(&m_pDoc->Database(), m_grid.get(), figure);
            List().RowsChanged();
        }
        return;
    }
    std::vector<HorseRef> dams = m_nDams == 1 ? PlannerCandidates(m_pDoc->Database(), Category::broodmare)
                                              : ShortlistedHorses(*m_pDoc, Category::broodmare);
    // Nothing has been changed yet at this point, so the grid on show and m_nShownDams stay as
    // they were.
    if (dams.empty()) {
        MessageBox(AfxTranslateSjis("CMatingGridDlg", kNoDams), AfxTranslateSjis("Dialog", kCaption), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Noted when the work starts, not when it is done. The failure handler in Start takes it back.
    m_nShownDams = m_nDams;
    Start(std::move(dams));
}

void CMatingGridDlg::OnCancel()
{
    // The work is told to stop before the base class ends the dialog.
    m_runner.Cancel();
    CDialog::OnCancel();
}

void CMatingGridDlg::OnDestroy()
{
    // This covers a window that goes without passing through OnCancel or OnOpenMating.
    m_runner.Cancel();
}

// The first function given to the runner does the work and touches no control. The ones after it
// take the result, the progress and a failure, and these update the window.
void CMatingGridDlg::Start(std::vector<HorseRef> dams)
{
    // A record file that fails is told on the window's thread; a job stopped
    // by the dialog closing hands nothing back.
    m_runner.Start<std::unique_ptr<CMatingGrid>>(
        [this, dams = std::move(dams)](CJob& job) -> std::unique_ptr<CMatingGrid> {
            // F of the whole book, kept with the database, gives each
            // column's F 全代 as the planner's. The engine is taken and kept
            // on the runner's thread, where each job runs after the one before.
            if (!m_engine)
                m_engine = m_pDoc->KinshipEngine();
            const CBookInbreeding& book = m_engine->Inbreeding(job.CancelledFunction());
            auto grid = std::make_unique<CMatingGrid>(m_engine->Graph(), dams, m_sires, job.ProgressFunction(), &book);
            // An incomplete grid, left by a cancelled job, becomes a null pointer, which the next
            // function drops without touching the window.
            if (!grid->Complete())
                return nullptr;
            return grid;
        },
        [this](std::unique_ptr<CMatingGrid> grid) {
            if (grid)
                ShowGrid(std::move(grid));
        },
        [this](std::size_t done, std::size_t total) {
            // Nothing counted yet while the book's F is still being found.
            if (total == 0)
                return;
            GetDlgItem(IDC_GRID_STATUS)->SetWindowText(AfxTranslateSjis("CMatingGridDlg", kComputing) + " " + std::to_string(done) + " / " +
                                                      std::to_string(total));
        },
        [this](std::exception_ptr error) {
            // -1 matches neither choice of broodmares, so the next 表示 computes again instead of
            // taking the failed grid for the one shown.
            m_nShownDams = -1;
            // Replaces the progress text by the size of the earlier grid, or by nothing if there
            // was none.
            ShowStatus();
            AfxReportHandlerException(HandlerKind::command, std::move(error));
        });
    GetDlgItem(IDC_GRID_STATUS)->SetWindowText(AfxTranslateSjis("CMatingGridDlg", kComputing));
}

void CMatingGridDlg::ShowGrid(std::unique_ptr<CMatingGrid> grid)
{
    // The list lets go of the old rows before the grid they read goes.
    List().SetRows(nullptr);
    // From here until SetGrid the row adapter still points to the grid just destroyed; no row may
    // be read in between.
    m_grid = std::move(grid);
    // The figure is read now and not when the work started, so a switch made with 表示 during the
    // computation counts.
    m_rows.SetGrid(&m_pDoc->Database(), m_grid.get(),
                   m_nFigure == 1 ? CMatingGridRows::Figure::allGenerations : CMatingGridRows::Figure::fiveGenerations);
    List().SetRows(&m_rows);
    ShowStatus();
}

void CMatingGridDlg::ShowStatus()
{
    if (!m_grid) {
        GetDlgItem(IDC_GRID_STATUS)->SetWindowText("");
        return;
    }
    // Twelve broodmares against eight stallions read "12 x 8 頭".
    GetDlgItem(IDC_GRID_STATUS)->SetWindowText(std::to_string(m_grid->Dams().size()) + " x " +
                                              std::to_string(m_grid->Sires().size()) + " " + AfxTranslateSjis("CMatingGridDlg", kHorses));
}

std::vector<int> CMatingGridDlg::ShownStallionOrder() const
{
    // The header knows the order on screen, which differs from the column numbers once a column
    // has been moved.
    const QHeaderView* header = List().View()->header();
    std::vector<int> order;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Logical section 0 is the broodmare column and is left out. Sections shown as 0, 3, 1, 2
        // give 2, 0, 1.
        if (logical > 0)
            order.push_back(logical - 1);
    }
    return order;
}

void CMatingGridDlg::OnSortColumns()
{
    const int row = m_grid ? List().GetSelectedRow() : -1;
    if (row < 0) {
        AfxMessageBeep(0);
        return;
    }
    // What gets sorted is a list of stallion numbers; m_sires and the grid stay untouched, since
    // cells are looked up by these numbers.
    std::vector<int> sires(m_sires.size());
    std::iota(sires.begin(), sires.end(), 0);
    // By the row's figure, a cell without one last, then the crosses made.
    std::stable_sort(sires.begin(), sires.end(), [&](int a, int b) {
        const std::optional<double> x = m_rows.Value(row, a);
        const std::optional<double> y = m_rows.Value(row, b);
        if (x.has_value() != y.has_value())
            return x.has_value();
        // Equal figures, and two cells with none, are decided by the cross count. What is equal
        // there too keeps the stallions' own order, as the sort is stable.
        if (x && *x != *y)
            return *x < *y;
        return m_grid->Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(a)).newCrossCount <
               m_grid->Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(b)).newCrossCount;
    });
    // Columns are placed from left to right, starting right of the broodmare column. The place of
    // each is asked for again on every pass, because the moves before it have shifted the
    // sections. For the order 2, 0, 1 section 3 goes to place 1, section 1 to place 2 and section
    // 2 to place 3.
    QHeaderView* header = List().View()->header();
    for (std::size_t place = 0; place < sires.size(); ++place)
        header->moveSection(header->visualIndex(sires[place] + 1), static_cast<int>(place) + 1);
}

void CMatingGridDlg::OnOpenMating()
{
    const int row = m_grid ? List().GetSelectedRow() : -1;
    // The index holds the column's logical number, so the right stallion is found even after
    // 行で並べ替え has moved the columns.
    const int column = m_grid ? List().View()->currentIndex().column() : -1;
    // Column 0 names a broodmare and no mating, so it is refused like a missing selection.
    if (row < 0 || column < 1) {
        AfxMessageBeep(0);
        return;
    }
    // The stallion goes first and the broodmare second. m_sires is the list the grid was computed
    // from, so both indices fit the cell.
    m_mating = {m_sires.at(static_cast<std::size_t>(column - 1)), m_grid->Dams().at(static_cast<std::size_t>(row))};
    m_runner.Cancel();
    EndDialog(IDOK);
}

void CMatingGridDlg::OnPrint()
{
    if (!m_grid) {
        AfxMessageBeep(0);
        return;
    }
    // The heading follows the figure the rows show. m_nFigure may already hold another choice that
    // 表示 has not applied.
    const bool all = m_rows.ShownFigure() == CMatingGridRows::Figure::allGenerations;
    AskAndPrintReportList(*this, List(), columns,
                          {AfxTranslateSjis("Dialog", kCaption), {}, AfxTranslateSjis("CMatingGridDlg", all ? QT_TRANSLATE_NOOP("CMatingGridDlg", "F 全代 (新クロス数)")
                                                              : QT_TRANSLATE_NOOP("CMatingGridDlg", "F 5代 (新クロス数)")), {}});
}

void CMatingGridDlg::OnSave()
{
    if (!m_grid) {
        AfxMessageBeep(0);
        return;
    }
    ReportListExport what;
    what.listName = "配合表";
    // The title parts in Japanese go through FixedSjis; the counts added after them are plain
    // ASCII and need no conversion.
    what.sjisTitle = FixedSjis(m_rows.ShownFigure() == CMatingGridRows::Figure::allGenerations
                                   ? "配合表  仔の近交係数 F 全代 (新クロス数)  "
                                   : "配合表  仔の近交係数 F 5代 (新クロス数)  ") +
                     std::to_string(m_grid->Dams().size()) + " x " + std::to_string(m_grid->Sires().size());
    SaveReportList(*this, List(), columns, AfxTranslate("CMatingGridDlg", "配合表を保存"), what, ReportFolderOf(*m_pDoc));
}
