// CTrialMatingDlg (IDD_TRIAL_MATING): picks a stallion and a broodmare for a trial
// mating, each by name exactly as the horse-name dialog finds a horse (the
// lower-case rule, the near names offered, a pick by selection or double
// click). It builds no pedigree itself.
#pragma once

#include "Dialog.h"
#include "HorsePicker.h"
#include "Topic.h"

#include <string>

class CPedigreeDoc;

class CTrialMatingDlg : public CDialog {
public:
    // The name boxes start with "Window Info."/"MatingSire" and "MatingDam".
    explicit CTrialMatingDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CTrialMatingDlg() override;

    // Record offsets of the two horses once DoModal returned IDOK, nonzero.
    TrialMating m_mating;  // the result once DoModal returned IDOK
    std::string m_strSire;  // edit IDC_MATING_SIRE, at most 25 bytes
    std::string m_strDam;   // edit IDC_MATING_DAM, at most 25 bytes

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    CPedigreeDoc* m_pDoc;  // not owned
    // A pick counts for the name it was offered for: another name typed
    // after it is looked up anew.
    CHorsePicker m_sirePicker;
    CHorsePicker m_damPicker;
};
