/*
 * Runs a database check on a worker and turns its result into list rows. Opening the dialog starts
 * the job, and its result goes to ShowCheck, which wraps it in a CCheckRows, gives that to the
 * list and keeps it in m_rows. A null m_rows therefore means that there is no result to use, which
 * OnActivate, OnSave and WaitForCheck test for. Row numbers run over two vectors laid end to end,
 * unreadable files before faults, so code that takes a row must subtract the first vector's size
 * to reach a fault.
 */
#include "DatabaseCheckDlg.h"

#include "CheckTexts.h"
#include "DialogResizer.h"
#include "DialogTemplate.h"
#include "HandlerGuard.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "ReportListSave.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QHeaderView>
#include <QTreeView>

#include <string>

namespace {

// The order must match CCheckRows::Column, because CellText picks the text by column index.
constexpr ReportColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "ファイル"), 34},
    {QT_TRANSLATE_NOOP("Dialog", "番号"), 28, true},
    {QT_TRANSLATE_NOOP("Dialog", "種類"), 56},
    {QT_TRANSLATE_NOOP("Dialog", "馬名"), 70},
    {QT_TRANSLATE_NOOP("Dialog", "内容"), 260},
};

constexpr DialogControl kControls[] = {
    {IDC_CHECK_SUMMARY, ControlKind::staticText, "", SS_LEFT, 6, 6, 300, 8},
    {.id = IDC_CHECK_FAULTS, .kind = ControlKind::reportList, .style = WS_BORDER | WS_TABSTOP | WS_VSCROLL,
     .x = 6, .y = 18, .cx = 380, .cy = 150, .columns = kColumns},
    {IDC_CHECK_SAVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "保存(&S)..."), WS_TABSTOP, 6, 174, 50, 14},
    {IDOK, ControlKind::defPushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 336, 174, 50, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_DATABASE_CHECK,
    .x = 20, .y = 20, .cx = 392, .cy = 194,
    .caption = QT_TRANSLATE_NOOP("Dialog", "データの点検"),
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

// The macro only marks these texts for translation; the lookup happens at use and must name the
// same context, CDatabaseCheckDlg.
constexpr std::string_view kUnreadableKind = QT_TRANSLATE_NOOP("CDatabaseCheckDlg", "読めません");
constexpr std::string_view kComputing = QT_TRANSLATE_NOOP("CDatabaseCheckDlg", "計算中");

}  // namespace

int CCheckRows::RowCount() const
{
    return static_cast<int>(m_check.unreadable.size() + m_check.faults.size());
}

std::string CCheckRows::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const auto index = static_cast<std::size_t>(row);
    if (index < m_check.unreadable.size()) {
        // "file: reason"
        const std::string& text = m_check.unreadable[index];
        // Splits at the first separator: "b0.pro: too short" gives "b0.pro" and "too short".
        // Without one, colon is npos, so the whole text becomes the file and the detail stays
        // empty; npos + 2 would wrap round to 1, hence the test.
        const std::size_t colon = text.find(": ");
        switch (column) {
        case Column::file: return text.substr(0, colon);
        case Column::kind: return AfxTranslateSjis("CDatabaseCheckDlg", kUnreadableKind);
        case Column::detail: return colon == std::string::npos ? std::string() : text.substr(colon + 2);
        default: return {};
        }
    }
    // With 2 unreadable files and 3 faults, row 3 is faults[1].
    const DatabaseFault& fault = m_check.faults[index - m_check.unreadable.size()];
    switch (column) {
    case Column::file: return std::string(fault.file);
    case Column::record: return std::to_string(fault.number);
    case Column::kind: return JapaneseFaultKind(fault.kind);
    case Column::horse: {
        const std::optional<HorseRef> horse = HorseOf(row);
        return horse ? PedigreeName(m_database.StoredName(*horse)) : std::string();
    }
    default: return JapaneseFaultDetail(fault.detail);
    }
}

// Finds the category whose record file the fault names. A fault in another file matches none and
// yields nullopt, as do unreadable files and rows out of range.
std::optional<HorseRef> CCheckRows::HorseOf(int row) const
{
    const auto index = static_cast<std::size_t>(row);
    if (row < 0 || index < m_check.unreadable.size() || index >= m_check.unreadable.size() + m_check.faults.size())
        return std::nullopt;
    const DatabaseFault& fault = m_check.faults[index - m_check.unreadable.size()];
    for (const Category category : kCategories) {
        if (fault.file != record_layout::kRecordFileNames[CategoryIndex(category)])
            continue;
        const HorseRef horse{category, fault.record};
        // The file match alone is not enough: the record must also be known, lie below the
        // category's record count and not be a chain end, or there is no horse to name or open.
        if (horse.IsUnknown() || horse.record >= m_database.RecordCount(category) || m_chainEnds.IsChainEnd(horse))
            return std::nullopt;
        return horse;
    }
    return std::nullopt;
}

int CCheckRows::CompareRows(int /*column*/, int a, int b) const
{
    // Unreadable files share the key -1, so they tie with each other and come before faults
    // numbered 0 or more.
    const auto key = [&](int row) -> long {
        const auto index = static_cast<std::size_t>(row);
        return index < m_check.unreadable.size() ? -1 : m_check.faults[index - m_check.unreadable.size()].number;
    };
    return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
}

std::string CCheckRows::Summary() const
{
    // Tested first, so that a check with unreadable files and no faults does not report that
    // nothing was found.
    if (!m_check.unreadable.empty())
        return AfxFormatSjis("CDatabaseCheckDlg", QT_TRANSLATE_NOOP("CDatabaseCheckDlg", "読めないファイルがあります（%1 個）。問題は %2 件見つかりました"),
                             {std::to_string(m_check.unreadable.size()), std::to_string(m_check.faults.size())});
    if (m_check.faults.empty())
        return AfxTranslateSjis("CDatabaseCheckDlg", "問題は見つかりませんでした");
    return AfxFormatSjis("CDatabaseCheckDlg", QT_TRANSLATE_NOOP("CDatabaseCheckDlg", "問題が %1 件見つかりました"), {std::to_string(m_check.faults.size())});
}

BEGIN_MESSAGE_MAP(CDatabaseCheckDlg, CDialog)
    ON_NM_ACTIVATE(IDC_CHECK_FAULTS, OnActivate)
    ON_BN_CLICKED(IDC_CHECK_SAVE, OnSave)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDatabaseCheckDlg::CDatabaseCheckDlg(const CHorseDatabase& database, CWnd* pParent, std::string reportFolder)
    : CDialog(kTemplate, pParent),
      m_database(database),
      m_reportFolder(reportFolder.empty() ? std::string(".") : std::move(reportFolder)),
      m_waitBeforeShowingMs(kQuickAnswerMs)
{
}

CDatabaseCheckDlg::~CDatabaseCheckDlg() = default;

CReportList& CDatabaseCheckDlg::Faults() const
{
    // The cast relies on kControls declaring this id as a reportList, and the controls must exist
    // when this is called.
    return static_cast<CReportList&>(*GetDlgItem(IDC_CHECK_FAULTS));
}

bool CDatabaseCheckDlg::WaitForCheck(int milliseconds)
{
    // A job that has ended is not enough: one that failed leaves m_rows null, and the answer is
    // then false.
    return (m_check.WaitFor(milliseconds) || !m_check.IsRunning()) && m_rows != nullptr;
}

BOOL CDatabaseCheckDlg::OnInitDialog()
{
    GetDlgItem(IDC_CHECK_SUMMARY)->SetWindowText(AfxTranslateSjis("CDatabaseCheckDlg", kComputing));
    GetDlgItem(IDC_CHECK_SAVE)->EnableWindow(FALSE);
    // Owned by the dialog's window, which its constructor takes as QObject parent, so it is not
    // deleted here.
    auto* resizer = new CDialogResizer(*this);
    resizer->Add(IDC_CHECK_FAULTS, CDialogResizer::growX | CDialogResizer::growY);
    resizer->Add(IDC_CHECK_SUMMARY, CDialogResizer::growX);
    resizer->Add(IDC_CHECK_SAVE, CDialogResizer::moveY);
    resizer->Add(IDOK, CDialogResizer::moveX | CDialogResizer::moveY);
    if (QTreeView* view = Faults().View())
        view->header()->setStretchLastSection(true);
    const BOOL result = CDialog::OnInitDialog();
    // The check stops between its passes once the dialog closes.
    m_check.Start<DatabaseCheck>(
        [&database = m_database](CJob& job) { return CheckDatabase(database, [&job] { return job.IsCancelled(); }); },
        [this](DatabaseCheck check) { ShowCheck(std::move(check)); }, {},
        [this](std::exception_ptr e) {
            // Clears the line so that a failed check does not go on reading as one under way;
            // m_rows stays null and saving stays disabled.
            if (CWnd* summary = GetDlgItem(IDC_CHECK_SUMMARY))
                summary->SetWindowText({});
            AfxReportHandlerException(HandlerKind::command, e);
        });
    m_check.WaitFor(m_waitBeforeShowingMs);
    return result;
}

void CDatabaseCheckDlg::OnDestroy()
{
    // Makes the IsCancelled callback given to CheckDatabase answer true.
    m_check.Cancel();
}

void CDatabaseCheckDlg::ShowCheck(DatabaseCheck check)
{
    if (GetSafeHwnd() == nullptr)
        return;  // closed meanwhile
    auto rows = std::make_unique<CCheckRows>(m_database, std::move(check));
    GetDlgItem(IDC_CHECK_SUMMARY)->SetWindowText(rows->Summary());
    // The list gets the new rows before m_rows lets go of any earlier ones, so it is not left
    // pointing at destroyed rows. Moving the unique_ptr afterwards does not move the object.
    Faults().SetRows(rows.get());
    m_rows = std::move(rows);
    GetDlgItem(IDC_CHECK_SAVE)->EnableWindow(m_rows->RowCount() > 0);
}

void CDatabaseCheckDlg::OnActivate()
{
    // HorseOf turns down a negative row as well as rows without a horse, so each of these ends in
    // the beep and leaves the dialog open.
    const std::optional<HorseRef> horse = m_rows ? m_rows->HorseOf(Faults().GetSelectedRow()) : std::nullopt;
    if (!horse) {
        AfxMessageBeep(MB_OK);
        return;
    }
    m_chosen = horse;
    EndDialog(IDOK);
}

void CDatabaseCheckDlg::OnSave()
{
    if (!m_rows) {
        AfxMessageBeep(MB_OK);
        return;
    }
    ReportListExport what;
    what.listName = "データの点検";
    // Both halves are Shift-JIS: the literal is converted first, and Summary already returns that
    // encoding.
    what.sjisTitle = FixedSjis("データの点検  ") + m_rows->Summary();
    SaveReportList(*this, Faults(), kColumns, AfxTranslate("CDatabaseCheckDlg", "データの点検の保存"), what, m_reportFolder);
}
