#include "DatabaseCheckDlg.h"

#include "DialogTemplate.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <string>

namespace {

constexpr ReportColumn kColumns[] = {
    {"ファイル", 34},
    {"番号", 28, true},
    {"種類", 62},
    {"内容", 236},
};

constexpr DialogControl kControls[] = {
    {IDC_CHECK_SUMMARY, ControlKind::staticText, "", SS_LEFT, 6, 6, 300, 8},
    {.id = IDC_CHECK_FAULTS, .kind = ControlKind::reportList, .style = WS_BORDER | WS_TABSTOP | WS_VSCROLL,
     .x = 6, .y = 18, .cx = 380, .cy = 150, .columns = kColumns},
    {IDOK, ControlKind::defPushButton, "閉じる", WS_TABSTOP, 336, 174, 50, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_DATABASE_CHECK,
    .x = 20, .y = 20, .cx = 392, .cy = 194,
    .caption = "データの点検",
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

constexpr std::string_view kUnreadableKind = "読めません";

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
        const std::size_t colon = text.find(": ");
        switch (column) {
        case 0: return text.substr(0, colon);
        case 2: return FixedSjis(kUnreadableKind);
        case 3: return colon == std::string::npos ? std::string() : text.substr(colon + 2);
        default: return {};
        }
    }
    const DatabaseFault& fault = m_check.faults[index - m_check.unreadable.size()];
    switch (column) {
    case 0: return std::string(fault.file);
    case 1: return std::to_string(fault.number);
    case 2: return std::string(FaultKindName(fault.kind));
    default: return fault.detail;
    }
}

int CCheckRows::CompareRows(int /*column*/, int a, int b) const
{
    const auto key = [&](int row) -> long {
        const auto index = static_cast<std::size_t>(row);
        return index < m_check.unreadable.size() ? -1 : m_check.faults[index - m_check.unreadable.size()].number;
    };
    return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
}

std::string CCheckRows::Summary() const
{
    if (!m_check.unreadable.empty())
        return FixedSjis("読めないファイルがあります（") + std::to_string(m_check.unreadable.size()) +
               FixedSjis(" 個）。問題は ") + std::to_string(m_check.faults.size()) + FixedSjis(" 件見つかりました");
    if (m_check.faults.empty())
        return FixedSjis("問題は見つかりませんでした");
    return FixedSjis("問題が ") + std::to_string(m_check.faults.size()) + FixedSjis(" 件見つかりました");
}

CDatabaseCheckDlg::CDatabaseCheckDlg(const CHorseDatabase& database, CWnd* pParent)
    : CDialog(kTemplate, pParent), m_rows(std::make_unique<CCheckRows>(CheckDatabase(database)))
{
}

CDatabaseCheckDlg::~CDatabaseCheckDlg() = default;

CReportList& CDatabaseCheckDlg::Faults() const
{
    return static_cast<CReportList&>(*GetDlgItem(IDC_CHECK_FAULTS));
}

BOOL CDatabaseCheckDlg::OnInitDialog()
{
    GetDlgItem(IDC_CHECK_SUMMARY)->SetWindowText(m_rows->Summary());
    Faults().SetRows(m_rows.get());
    return CDialog::OnInitDialog();
}
