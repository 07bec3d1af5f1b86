// CEnvironmentDlg: the environment dialog (template 114) for the data and the
// report directory. OK reopens the document's record files from the data
// directory, stores both in the profile and the document, and tells the user
// when b0.pro is not there. It does not repaint anything.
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
