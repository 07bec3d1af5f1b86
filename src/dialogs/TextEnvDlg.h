// CTextEnvDlg (IDD_TEXT_ENVIRONMENT): edits the report settings kept in the profile
// (depth, append mode, append file name, the coefficient-of-inbreeding line);
// it writes no report.
#pragma once

#include "Dialog.h"

#include <string>

class IProfile;

class CTextEnvDlg : public CDialog {
public:
    // Reads "DataMode", "FileName", "Append" and "COI"; a depth outside 0..4
    // shows 五代, an "Append" or "COI" other than 1 shows its box unchecked.
    explicit CTextEnvDlg(IProfile& profile, CWnd* pParent = nullptr);
    ~CTextEnvDlg() override;

    int m_nDataMode;            // depth radio group from IDC_GEN3: 0..4 (3 to 7 generations)
    std::string m_strFileName;  // edit IDC_FILE_NAME, at most 12 bytes
    int m_bAppend;              // check box IDC_APPEND
    int m_bCoi;                 // check box IDC_COI: the report ends with the coefficient

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAppendClicked();

    DECLARE_MESSAGE_MAP()

private:
    void EnableFileName(bool enable);

    IProfile& m_profile;
};
