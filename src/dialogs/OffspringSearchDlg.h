// COffspringSearchDlg (IDD_OFFSPRING_SEARCH): asks which record files the offspring
// search reads and stores the choice as "JrMode"; it does not scan.
#pragma once

#include "Dialog.h"

#include <string>

class IProfile;

class COffspringSearchDlg : public CDialog {
public:
    // Decodes "JrMode" (default 4, active horses only) into the three members;
    // topicName is the topic's display name (Shift-JIS).
    COffspringSearchDlg(IProfile& profile, std::string topicName, CWnd* pParent = nullptr);
    ~COffspringSearchDlg() override;

    int m_bStallions;            // check box IDC_JR_STALLION: b0.pro
    int m_bBroodmares;           // check box IDC_JR_BROODMARE: b1.pro
    int m_bActive;               // check box IDC_JR_ACTIVE: b2.pro
    std::string m_strTopicName;  // static text IDC_TOPIC_NAME

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    IProfile& m_profile;
};
