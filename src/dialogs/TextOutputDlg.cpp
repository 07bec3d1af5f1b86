/*
 * Asks for confirmation before a horse's pedigree is written as a text report. The dialog only
 * shows the name and keeps the topic; the document does the writing when OK is pressed. Settings
 * changed from here reach the report through the document's profile, not through members of this
 * dialog.
 */
#include "TextOutputDlg.h"

#include "DataExchange.h"
#include "DialogTemplate.h"
#include "PedigreeDoc.h"
#include "Resource.h"
#include "TextEnvDlg.h"

#include <utility>

namespace {

constexpr DialogControl kControls[] = {
    {IDOK, ControlKind::defPushButton, "&OK", WS_GROUP | WS_TABSTOP, 9, 35, 44, 13},
    {IDCANCEL, ControlKind::pushButton, "&Cancel", WS_TABSTOP, 56, 35, 44, 13},
    // 0x1E marks E as the access key.
    {IDC_SETTINGS, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "設定(\x1E" "E)"), WS_TABSTOP, 103, 35, 44, 13},
    {IDC_HORSE_LABEL, ControlKind::staticText, "", SS_LEFT, 30, 6, 112, 8},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "の血統表をﾃｷｽﾄﾌｧｲﾙに出力します"), SS_LEFT, 28, 16, 122, 8},
    {IDC_STATIC, ControlKind::icon, "", 0, 7, 6, 18, 20, IDR_MAINFRAME},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_TEXT_OUTPUT,
    .x = 50, .y = 50, .cx = 156, .cy = 52,
    .caption = QT_TRANSLATE_NOOP("Dialog", "テキスト出力"),
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

}  // namespace

BEGIN_MESSAGE_MAP(CTextOutputDlg, CDialog)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
END_MESSAGE_MAP()

CTextOutputDlg::CTextOutputDlg(std::string horseName, CPedigreeDoc* pDoc, Topic topic, CWnd* pParent)
    : CDialog(kTemplate, pParent), m_strHorseName(std::move(horseName)), m_pDoc(pDoc), m_topic(topic)
{
}

CTextOutputDlg::~CTextOutputDlg() = default;

void CTextOutputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HORSE_LABEL, m_strHorseName);
}

// The result of DoModal is not needed: the settings dialog writes the profile itself on OK and
// leaves it alone on Cancel.
void CTextOutputDlg::OnSettings()
{
    CTextEnvDlg settings(m_pDoc->Profile());
    settings.DoModal();
}

// The dialog ends with IDOK even when WriteReportFor returns an empty path. A caller must look at
// m_writtenReport, not at the dialog's result, to learn whether a report was written.
void CTextOutputDlg::OnOK()
{
    // Reads "DataMode" and "Append" now, so that what 設定 saved a moment ago
    // applies; the chart's topic and the history are as before afterwards.
    if (std::string path = m_pDoc->WriteReportFor(m_topic); !path.empty())
        m_writtenReport = std::move(path);
    EndDialog(IDOK);
}
