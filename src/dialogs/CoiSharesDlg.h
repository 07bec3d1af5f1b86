// CCoiSharesDlg (template 321): where the topic's coefficient of inbreeding
// comes from. For a depth (5 or 30 generations, every generation, or a
// number from 1 to 30) it shows the coefficient and each common ancestor's
// share of it, largest first (馬名, 区分, 分担%, 父側本数, 母側本数, 近い世代,
// 血量%). The shares are found on a worker: a choice of depth empties the
// list and says 計算中 until its shares are there, and a newer choice
// replaces the one running, so the radio buttons and the list always agree.
// A double click or Enter on a row ends the dialog with that ancestor;
// 保存... writes the list as CSV. The topic is a horse or a trial mating's foal.
#pragma once

#include "CoiShares.h"
#include "Dialog.h"
#include "Runner.h"

#include <memory>
#include <string>

class CPedigreeDoc;
class CReportList;

class CCoiSharesDlg : public CDialog {
public:
    enum Depth { fiveGenerations, thirtyGenerations, allGenerations, typedGenerations };

    explicit CCoiSharesDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CCoiSharesDlg() override;

    // The ancestor chosen once DoModal returned IDOK.
    HorseRef m_chosen;

    int m_nDepth = fiveGenerations;  // radio group 3220
    std::string m_strGenerations;    // edit 3223

    // The shares shown (none while they are being found).
    const CoiShares& Shares() const;
    CReportList& List() const;
    // Waits up to milliseconds for the shares asked for last; true once
    // they are shown.
    bool WaitForShares(int milliseconds);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // 表示 (and Enter) shows the shares for the depth chosen.
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy();
    void OnDepthClicked();
    void OnActivate();
    void OnSave();
    void OnPrint();

    DECLARE_MESSAGE_MAP()

private:
    class Rows;
    void Show(int generations);
    void ShowFound(CoiShares shares);

    CPedigreeDoc* m_pDoc;  // not owned
    std::unique_ptr<Rows> m_rows;
    // Last, so that it goes first: its end waits for work that reads the
    // document's database.
    CRunner m_runner{CRunner::AtEnd::waitForWork};
};
