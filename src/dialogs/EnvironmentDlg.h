// CEnvironmentDlg (IDD_ENVIRONMENT): sets the data and the report directory,
// typed or chosen in a folder chooser; OK reopens the record files from the
// new one at once. It repaints nothing.
#pragma once

#include "Dialog.h"
#include "InterfaceLanguage.h"

#include <string>
#include <string_view>

class CPedigreeDoc;

class CEnvironmentDlg : public CDialog {
public:
    // The boxes show what the profile holds ("Dir", "TxtDir"), not the document.
    explicit CEnvironmentDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CEnvironmentDlg() override;

    // Paths in UTF-8, as the boxes hold them: at most 50 bytes in Shift-JIS.
    std::string m_strDataDir;  // edit IDC_DATA_DIR
    std::string m_strTextDir;  // edit IDC_TEXT_DIR
    CPedigreeDoc* m_pDoc;      // not owned
    // Radio IDC_LANGUAGE_JAPANESE (0) or IDC_LANGUAGE_ENGLISH (1): the
    // interface's language from the next start, kept as "Language".
    int m_nLanguage = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Opens with the focus in the data folder's box, its text selected.
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Keeps a changed language and says that it applies from the next start.
    void TakeLanguage();
    // The language the next start takes, from the profile or the locale.
    InterfaceLanguage LanguageOfProfile() const;
    // "参照...": a folder chooser that fills the box beside the button.
    void OnBrowseDataDir();
    void OnBrowseTextDir();
    void BrowseFolder(int boxId, std::string_view sjisCaption);

    DECLARE_MESSAGE_MAP()
};
