// CShortlistDlg (IDD_SHORTLIST): the breeder's two shortlists, stallions and
// broodmares, one shown at a time: entries moved up and down, removed, or
// the list cleared. An entry whose number and name no longer name a horse of
// the open data folder stays in the list and says so. Every edit goes to the
// profile at once (CShortlist).
#pragma once

#include "Dialog.h"
#include "Shortlist.h"

#include <memory>

class CListBox;
class CPedigreeDoc;

class CShortlistDlg : public CDialog {
public:
    // category: the list shown first (stallion or broodmare).
    CShortlistDlg(CPedigreeDoc* pDoc, Category category, CWnd* pParent = nullptr);
    ~CShortlistDlg() override;

    int m_nList = 0;  // IDC_SHORTLIST_STALLIONS's group: 0 stallions, 1 broodmares

    const CShortlist& Shortlist() const { return *m_shortlist; }
    CListBox& List() const;

    // The text of an entry as the list shows it: number, name, and a mark
    // for one that does not resolve.
    static std::string EntryText(const CHorseDatabase& database, const CShortlist& list, const ShortlistEntry& entry);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnListChosen();
    void OnUp();
    void OnDown();
    void OnRemove();
    void OnClear();

    DECLARE_MESSAGE_MAP()

private:
    void Fill(int select);
    void Move(int step);
    // A profile that could not be written: said once per dialog; the list
    // in memory keeps the edit for this session.
    void Saved(bool ok);

    CPedigreeDoc* m_pDoc;  // not owned
    std::unique_ptr<CShortlist> m_shortlist;
    bool m_bToldUnsaved = false;
};

// The message when the profile could not take a shortlist's edit.
std::string_view ShortlistNotSavedText();
