// CTrialMatingDlg (IDD_TRIAL_MATING): picks a stallion and a broodmare for a trial
// mating, each by name exactly as the horse-name dialog finds a horse (the
// lower-case rule, the near names offered, a pick by selection or double
// click). It builds no pedigree itself.
#pragma once

#include "Dialog.h"

#include <string>

class CListBox;
class CPedigreeDoc;

class CTrialMatingDlg : public CDialog {
public:
    // The name boxes start with "Window Info."/"MatingSire" and "MatingDam".
    explicit CTrialMatingDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CTrialMatingDlg() override;

    // Record offsets of the two horses once DoModal returned IDOK, nonzero.
    DWORD m_dwSire = 0;  // in b0.pro
    DWORD m_dwDam = 0;   // in b1.pro
    std::string m_strSire;  // edit IDC_MATING_SIRE, at most 25 bytes
    std::string m_strDam;   // edit IDC_MATING_DAM, at most 25 bytes

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSireSelChange();
    void OnDamSelChange();

    DECLARE_MESSAGE_MAP()

private:
    // One horse of the pair: its category, its name box and candidate list.
    struct Side {
        int category;
        int editId;
        int listId;
        int selection = -1;
        std::string listedFor = {};  // the name whose near names the list holds
    };

    // The offset of the side's horse: the picked candidate while its name is
    // unchanged, else the name looked up. 0 when the name is refused or has
    // no exact match; its near names are in the list then.
    long FindSide(Side& side, const std::string& name);
    CListBox& List(const Side& side) const;

    CPedigreeDoc* m_pDoc;  // not owned
    Side m_sire{0, 0, 0};
    Side m_dam{1, 0, 0};
};
