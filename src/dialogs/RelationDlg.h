// CRelationDlg (template 322): how two horses are related. Each horse is
// picked by category and name as the horse-name dialog finds one; the first
// starts on the topic, or both on the chart's box and the topic. For 5 or 30
// generations, or every generation, 表示 shows the kinship and the
// relationship and the common ancestors in a list (馬名, 区分, 分担%, 近い世代,
// A側本数, B側本数) by share. The figures are found on a worker (計算中 meanwhile;
// a newer request replaces a running one). A double click or Enter on a row
// ends the dialog with that ancestor; 保存... writes the list as CSV or xlsx.
#pragma once

#include "Dialog.h"
#include "HorsePicker.h"
#include "Relation.h"
#include "Runner.h"

#include <memory>
#include <optional>
#include <string>

class CPedigreeDoc;
class CReportList;

class CRelationDlg : public CDialog {
public:
    // first and second: the horses the pickers start on, shown at once when
    // both are given.
    CRelationDlg(CPedigreeDoc* pDoc, std::optional<HorseRef> first, std::optional<HorseRef> second,
                 CWnd* pParent = nullptr);
    ~CRelationDlg() override;

    // The ancestor chosen once DoModal returned IDOK.
    HorseRef m_chosen;

    int m_nCategory1 = 0;  // radio group 3230: 種牡馬, 繁殖牝馬, 現役馬
    std::string m_strName1;  // edit 3233
    int m_nCategory2 = 0;  // radio group 3235
    std::string m_strName2;  // edit 3238
    int m_nDepth = 0;      // radio group 3240: 5, 30, every generation

    CReportList& List() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // 表示.
    void OnOK() override;
    void OnCancel() override;
    void OnActivate();
    void OnSave();

    DECLARE_MESSAGE_MAP()

private:
    class Rows;
    // One side's horse: the one it started on while its name and category
    // stand unchanged, else the name looked up. Nothing when the lookup
    // found no exact match (the picker has said why).
    struct Side {
        CHorsePicker picker;
        std::optional<HorseRef> preset;
        std::string presetName;
    };
    std::optional<HorseRef> Pick(Side& side, int category, const std::string& name);
    void Show(HorseRef a, HorseRef b);
    // On the window's thread once the worker is done.
    void ShowFound(Relationship relation);

    CPedigreeDoc* m_pDoc;  // not owned
    Side m_first;
    Side m_second;
    std::unique_ptr<Rows> m_rows;
    // The work reads the document's stud book, which the dialog borrows: it
    // is waited for when the dialog goes.
    CRunner m_runner{CRunner::AtEnd::waitForWork};
    std::string m_depthText;
};
