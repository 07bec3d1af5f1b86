// CEnvironmentDlg (template 114): sets the data and the report directory; OK
// reopens the record files from the new one at once. It repaints nothing.
#pragma once

#include "Dialog.h"

#include <string>

class CPedigreeDoc;

class CEnvironmentDlg : public CDialog {
public:
    // The boxes show what the profile holds ("Dir", "TxtDir"), not the document.
    explicit CEnvironmentDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CEnvironmentDlg() override;

    std::string m_strDataDir;  // edit 130, at most 50 bytes
    std::string m_strTextDir;  // edit 129, at most 50 bytes
    CPedigreeDoc* m_pDoc;      // not owned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
};
