// CLinesDlg (template 310, "父系・牝系"): the topic's sire line and dam line
// side by side, generation, name and number, with the founder and the
// foundation mare named under them. A double click or Enter on a horse ends
// it with that horse chosen; 父系図... and 牝系図... open the tree of the
// selected horse of the line, or of its founder.
#pragma once

#include "Dialog.h"
#include "HorseRef.h"
#include "ReportRows.h"

#include <memory>
#include <vector>

class CHorseDatabase;
class CPedigreeDoc;
class CReportList;

// The rows of a line: generation, the name as the chart shows it, the
// display number as the report writes it.
class CLineRows : public IReportRows {
public:
    CLineRows(const CHorseDatabase& database, std::vector<HorseRef> line);

    int RowCount() const override { return static_cast<int>(m_line.size()); }
    std::string CellText(int row, int column) const override;
    bool HasOwnOrder(int column) const override { return column != 1; }
    int CompareRows(int column, int a, int b) const override;

    const std::vector<HorseRef>& Line() const { return m_line; }

private:
    const CHorseDatabase& m_database;
    std::vector<HorseRef> m_line;
};

class CLinesDlg : public CDialog {
public:
    explicit CLinesDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CLinesDlg() override;

    // After IDOK: the horse to make the topic.
    HorseRef m_chosen;

    // The founder of the sire line and the foundation mare of the dam line;
    // the unknown horse where the line holds no stallion (broodmare).
    HorseRef Founder() const;
    HorseRef FoundationMare() const;

protected:
    BOOL OnInitDialog() override;
    // The horse selected in the list last used, as a double click chooses it.
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnSireSelChange();
    void OnDamSelChange();
    void OnSireActivate();
    void OnDamActivate();
    void OnSireTree();
    void OnFamilyTree();
    // The tree of the line's selected horse of file, or of the line's root.
    void OpenTree(int listId, Category file, HorseRef root);
    void Choose(int listId);
    CReportList& List(int id) const;
    const CLineRows& Rows(int id) const;

    CPedigreeDoc* m_pDoc;  // not owned
    std::unique_ptr<CLineRows> m_sireRows;
    std::unique_ptr<CLineRows> m_damRows;
    int m_lastList = 0;
};
