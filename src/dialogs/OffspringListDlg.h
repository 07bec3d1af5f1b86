// COffspringListDlg (IDD_OFFSPRING_LIST): lists the offspring of the document's topic
// when it opens and ends with the one chosen, or writes its report and stays open.
#pragma once

#include "Dialog.h"
#include "PedigreeDoc.h"

#include <optional>
#include <string>
#include <vector>

class CListBox;
class CPedigreeDoc;

class COffspringListDlg : public CDialog {
public:
    explicit COffspringListDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~COffspringListDlg() override;

    // The chosen offspring once DoModal returned IDOK.
    std::optional<HorseRef> m_chosen;
    CPedigreeDoc* m_pDoc;       // not owned
    int m_bTextFile = 0;        // check box IDC_TEXT_FILE
    std::string m_strListText;  // selected text of list IDC_OFFSPRING
    // The native path of the last report written from the dialog; empty for none.
    std::string m_writtenReport;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The scan completes before the dialog is first shown.
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CListBox& Offspring() const;

    // The lines listed; each item's data is its index here.
    std::vector<CPedigreeDoc::OffspringLine> m_lines;
};
