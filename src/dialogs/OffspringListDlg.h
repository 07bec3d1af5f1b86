// COffspringListDlg (IDD_OFFSPRING_LIST): lists the offspring of the document's topic
// when it opens and ends with the one chosen, or writes its report and stays open.
#pragma once

#include "Dialog.h"

#include <string>

class CListBox;
class CPedigreeDoc;

class COffspringListDlg : public CDialog {
public:
    explicit COffspringListDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~COffspringListDlg() override;

    // Result after DoModal returned IDOK: the category and the record offset
    // of the chosen offspring.
    int m_nCategory = 0;
    DWORD m_dwRecord = 0;
    CPedigreeDoc* m_pDoc;       // not owned
    int m_bTextFile = 0;        // check box IDC_TEXT_FILE
    std::string m_strListText;  // selected text of list IDC_OFFSPRING

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The scan completes before the dialog is first shown.
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CListBox& Offspring() const;
};
