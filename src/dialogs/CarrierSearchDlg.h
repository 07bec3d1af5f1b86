// CCarrierSearchDlg (template 320): the horses whose pedigree holds an
// ancestor. The ancestor is a stallion or a broodmare picked by name as the
// horse-name dialog finds one, or the chart's name box the search was
// started from; with the depth (2 to 7 generations), the files searched and
// "cross only", 検索 lists them (馬名, 区分, パターン, 血量%, F 5代). A double
// click or Enter on a row ends the dialog with that horse; 保存... writes the
// list as CSV.
#pragma once

#include "Carriers.h"
#include "Dialog.h"
#include "HorsePicker.h"
#include "Runner.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPedigreeDoc;
class CReportList;

class CCarrierSearchDlg : public CDialog {
public:
    // ancestor: the horse of the chart's name box, searched at once.
    CCarrierSearchDlg(CPedigreeDoc* pDoc, std::optional<HorseRef> ancestor, CWnd* pParent = nullptr);
    ~CCarrierSearchDlg() override;

    // The horse chosen once DoModal returned IDOK.
    HorseRef m_chosen;

    int m_nAncestorCategory = 0;  // radio group 3200: 0 種牡馬, 1 繁殖牝馬
    std::string m_strName;        // edit 3202
    int m_nGenerations = 3;       // radio group 3204: 2 to 7 generations
    int m_bInStallions = 1;       // check boxes 3210 to 3212
    int m_bInBroodmares = 1;
    int m_bInActive = 1;
    int m_bCrossOnly = 0;         // check box 3213

    // The carriers listed, in the file order the search gives.
    const std::vector<CarrierHorse>& Carriers() const;
    CReportList& List() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // 表示: as a double click on the selected row.
    void OnOK() override;
    void OnSearch();
    void OnActivate();
    void OnSave();
    void OnPrint();

    DECLARE_MESSAGE_MAP()

private:
    class Rows;
    // Searches off the window's thread; the list shows the carriers once found.
    void Search(HorseRef ancestor);
    void ShowCarriers(HorseRef ancestor, std::vector<CarrierHorse> carriers);
    void ShowCount();

    CPedigreeDoc* m_pDoc;  // not owned
    CHorsePicker m_picker;
    // The name box's horse while the box still holds its name.
    std::optional<HorseRef> m_ancestor;
    std::string m_ancestorName;
    std::optional<HorseRef> m_searched;  // the ancestor of the rows listed
    std::unique_ptr<Rows> m_rows;
    // Last: its work reads the document's database, and is waited for first.
    CRunner m_search{CRunner::AtEnd::waitForWork};
};
