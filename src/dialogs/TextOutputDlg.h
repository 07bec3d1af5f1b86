// CTextOutputDlg (IDD_TEXT_OUTPUT): names the report horse; OK has the document
// write its report at the settings' depth, 設定 opens the settings.
#pragma once

#include "Dialog.h"

#include <string>

class CPedigreeDoc;

class CTextOutputDlg : public CDialog {
public:
    // horseName (Shift-JIS) is shown as given; category and record name the
    // report horse in the document's record files.
    CTextOutputDlg(std::string horseName, CPedigreeDoc* pDoc, int category, DWORD record,
                   CWnd* pParent = nullptr);
    ~CTextOutputDlg() override;

    std::string m_strHorseName;  // static text IDC_HORSE_LABEL
    CPedigreeDoc* m_pDoc;        // not owned
    int m_nHorseCategory;
    DWORD m_dwRecord;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // A file error while the report is written leaves the handler: the
    // framework reports it and the dialog stays open.
    void OnOK() override;

    void OnSettings();

    DECLARE_MESSAGE_MAP()
};
