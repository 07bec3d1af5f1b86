#include "DatabaseCheckDlg.h"

#include "DialogTemplate.h"
#include "InterfaceLanguage.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <string>

namespace {

constexpr ReportColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("Dialog", "ファイル"), 34},
    {QT_TRANSLATE_NOOP("Dialog", "番号"), 28, true},
    {QT_TRANSLATE_NOOP("Dialog", "種類"), 62},
    {QT_TRANSLATE_NOOP("Dialog", "内容"), 236},
};

constexpr DialogControl kControls[] = {
    {IDC_CHECK_SUMMARY, ControlKind::staticText, "", SS_LEFT, 6, 6, 300, 8},
    {.id = IDC_CHECK_FAULTS, .kind = ControlKind::reportList, .style = WS_BORDER | WS_TABSTOP | WS_VSCROLL,
     .x = 6, .y = 18, .cx = 380, .cy = 150, .columns = kColumns},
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

constexpr std::string_view kUnreadableKind = QT_TRANSLATE_NOOP("CDatabaseCheckDlg", "読めません");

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
        case 2: return AfxTranslateSjis("CDatabaseCheckDlg", kUnreadableKind);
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
        return AfxFormatSjis("CDatabaseCheckDlg", "読めないファイルがあります（%1 個）。問題は %2 件見つかりました",
                             {std::to_string(m_check.unreadable.size()), std::to_string(m_check.faults.size())});
    if (m_check.faults.empty())
        return AfxTranslateSjis("CDatabaseCheckDlg", "問題は見つかりませんでした");
    return AfxFormatSjis("CDatabaseCheckDlg", "問題が %1 件見つかりました", {std::to_string(m_check.faults.size())});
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
