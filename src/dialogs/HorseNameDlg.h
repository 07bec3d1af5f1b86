// CHorseNameDlg (IDD_HORSE_NAME): finds a horse by category and name, exactly or
// from the near names offered; with its text-output box checked it writes the
// horse's report instead of ending. It builds no pedigree itself.
#pragma once

#include "Dialog.h"
#include "HorsePicker.h"

#include <optional>
#include <string>

class CPedigreeDoc;

class CHorseNameDlg : public CDialog {
public:
    // The category comes from "Window Info."/"Code"; a value outside 0..2 is
    // taken as 0 (種牡馬), so no lookup ever runs in another category.
    explicit CHorseNameDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CHorseNameDlg() override;

    // The chosen horse once DoModal returned IDOK.
    std::optional<HorseRef> m_chosen;
    CPedigreeDoc* m_pDoc;           // not owned
    int m_nSel = -1;                // selected candidate, -1 for none
    std::string m_strName;          // edit IDC_HORSE_NAME, at most 25 bytes
    int m_nCategory;                // radio group from IDC_STALLION: 0 種牡馬, 1 繁殖牝馬, 2 現役馬
    int m_bTextFile = 0;            // check box IDC_TEXT_FILE
    std::string m_strListText;      // selected text of list IDC_CANDIDATES
    // The native path of the last report written from the dialog; empty for none.
    std::string m_writtenReport;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnCandidateChange();
    void OnStallion();
    void OnBroodmare();
    void OnActive();

    DECLARE_MESSAGE_MAP()

private:
    // Leaving the category of the list's content empties the list.
    void OnCategoryClicked(int category);

    CHorsePicker m_picker;
};
