/*
 * Lists the offspring that CPedigreeDoc::FindOffspring returns and lets the user act on one.
 * OnInitDialog fills m_lines and the list box together, each item carrying its index in m_lines,
 * and OnOK follows that index back to the HorseRef. With the check box off, OnOK ends the dialog
 * with the horse in m_chosen; with it on, it opens CTextOutputDlg for that horse and the list
 * stays open for another.
 */
#include "OffspringListDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TextOutputDlg.h"

namespace {

constexpr DialogControl kControls[] = {
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 14, 136, 50, 14},
    {IDCANCEL, ControlKind::pushButton, "Cancel", WS_TABSTOP, 73, 136, 50, 14},
    {IDC_OFFSPRING, ControlKind::listBox, "",
     LBS_NOTIFY | LBS_MULTICOLUMN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 9, 10, 118, 105},
    {IDC_TEXT_FILE, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "テキストファイルに出力"), WS_TABSTOP, 9, 118, 99, 10},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_OFFSPRING_LIST,
    .x = 10, .y = 10, .cx = 137, .cy = 157,
    .caption = QT_TRANSLATE_NOOP("Dialog", "産駒検索"),
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

constexpr std::string_view kNoOffspring = QT_TRANSLATE_NOOP("COffspringListDlg", "産駒は登録されていません");

}  // namespace

// A double-click in the list takes the same path as the OK button, report included.
BEGIN_MESSAGE_MAP(COffspringListDlg, CDialog)
    ON_LBN_DBLCLK(IDC_OFFSPRING, OnOK)
END_MESSAGE_MAP()

COffspringListDlg::COffspringListDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : CDialog(kTemplate, pParent), m_pDoc(pDoc)
{
}

COffspringListDlg::~COffspringListDlg() = default;

void COffspringListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_TEXT_FILE, m_bTextFile);
    DDX_LBString(pDX, IDC_OFFSPRING, m_strListText);
}

CListBox& COffspringListDlg::Offspring() const
{
    return static_cast<CListBox&>(*GetDlgItem(IDC_OFFSPRING));
}

BOOL COffspringListDlg::OnInitDialog()
{
    m_lines = m_pDoc->FindOffspring();
    Offspring().Fill([this](IListBox& offspring) {
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            offspring.AddItem(m_lines[i].Text(), static_cast<DWORD>(i));
    });
    if (Offspring().GetCount() == 0) {
        // An empty list would only puzzle: say so, and there is nothing to choose.
        MessageBox(AfxTranslateSjis("COffspringListDlg", kNoOffspring), AfxTranslateSjis("Dialog", kTemplate.caption), MB_ICONEXCLAMATION | MB_OK);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    return CDialog::OnInitDialog();
}

void COffspringListDlg::OnOK()
{
    const int sel = Offspring().GetCurSel();
    if (!UpdateData(TRUE))
        return;
    // Without a selection there is no item data to look up, so beep and leave the dialog open.
    if (sel == -1) {
        AfxMessageBeep(MB_OK);
        return;
    }
    // at() throws if the item data is not a valid index, instead of reading past the end of
    // m_lines.
    const HorseRef chosen = m_lines.at(Offspring().GetItemData(sel)).horse;
    m_chosen = chosen;
    if (m_bTextFile == 1) {
        CTextOutputDlg report(m_strListText, m_pDoc, chosen);
        report.DoModal();
        // A report dialog that wrote nothing leaves the path of an earlier report in place.
        if (!report.m_writtenReport.empty())
            m_writtenReport = report.m_writtenReport;
        return;
    }
    EndDialog(IDOK);
}
