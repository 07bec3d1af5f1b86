// CCoiSharesDlg (template 321): where the topic's coefficient of inbreeding
// comes from. For a depth (5 or 30 generations, or a number from 1 to 30) it
// shows the coefficient and each common ancestor's share of it, largest
// first (馬名, 区分, 分担%, 父側本数, 母側本数, 近い世代, 血量%). A double click
// or Enter on a row ends the dialog with that ancestor; 保存... writes the
// list as CSV. The topic is a horse or a trial mating's foal.
#pragma once

#include "CoiShares.h"
#include "Dialog.h"

#include <memory>
#include <string>

class CPedigreeDoc;
class CReportList;

class CCoiSharesDlg : public CDialog {
public:
    explicit CCoiSharesDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CCoiSharesDlg() override;

    // The ancestor chosen once DoModal returned IDOK.
    HorseRef m_chosen;

    int m_nDepth = 0;              // radio group 3220: 5, 30, the number in the box
    std::string m_strGenerations;  // edit 3223

    const CoiShares& Shares() const;
    CReportList& List() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // 表示 shows the shares for the depth chosen.
    void OnOK() override;
    void OnActivate();
    void OnSave();

    DECLARE_MESSAGE_MAP()

private:
    class Rows;
    void Show(int generations);

    CPedigreeDoc* m_pDoc;  // not owned
    std::unique_ptr<Rows> m_rows;
};
