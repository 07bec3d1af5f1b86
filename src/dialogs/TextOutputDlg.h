// CTextOutputDlg (IDD_TEXT_OUTPUT): names the report horse; OK has the document
// write its report at the settings' depth, 設定 opens the settings.
#pragma once

#include "Dialog.h"
#include "Topic.h"

#include <string>

class CPedigreeDoc;

class CTextOutputDlg : public CDialog {
public:
    // horseName (Shift-JIS) is shown as given; topic is the report's horse
    // (or trial mating) in the document's stud book.
    CTextOutputDlg(std::string horseName, CPedigreeDoc* pDoc, Topic topic, CWnd* pParent = nullptr);
    ~CTextOutputDlg() override;

    std::string m_strHorseName;  // static text IDC_HORSE_LABEL
    CPedigreeDoc* m_pDoc;        // not owned
    Topic m_topic;
    // The native path of the report written (UTF-8); empty when none was.
    std::string m_writtenReport;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // A file error while the report is written leaves the handler: the
    // framework reports it and the dialog stays open.
    void OnOK() override;

    void OnSettings();

    DECLARE_MESSAGE_MAP()
};
