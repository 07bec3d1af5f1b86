// CTextOutputDlg: the text-output dialog (template 113). Names the horse whose
// pedigree report is about to be written; OK has the document write it at the
// depth of the settings, 設定 opens the settings dialog.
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

    std::string m_strHorseName;  // static text 126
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
