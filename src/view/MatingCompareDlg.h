// CMatingCompareDlg (IDD_MATING_COMPARE, 配合比較): two to four trial matings
// side by side in one picture (CComparisonPainter): each typed by name or
// taken from the shortlists, added to the matings compared and removed
// again. The picture prints on one landscape page and saves as PNG, SVG or
// PDF as the chart does. 近交分析 on a mating ends the dialog with it, for
// the window to open its foal and the shares of its coefficient.
#pragma once

#include "ComparisonPainter.h"
#include "Dialog.h"
#include "HorsePicker.h"
#include "Kinship.h"
#include "Runner.h"
#include "Topic.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CKinshipEngine;
class CListBox;
class CPedigreeDoc;
class QLabel;
class QPrinter;

class CMatingCompareDlg : public CDialog {
public:
    static constexpr std::size_t kMaxMatings = 4;

    // first: a mating to begin with (the topic's, when it is one); options:
    // the chart's fonts.
    CMatingCompareDlg(CPedigreeDoc* pDoc, std::optional<TrialMating> first, ChartOptions options,
                      CWnd* pParent = nullptr);
    ~CMatingCompareDlg() override;

    // The mating whose 近交分析 was asked for, once DoModal returned IDOK.
    TrialMating m_mating;

    std::string m_strSire;  // IDC_COMPARE_SIRE
    std::string m_strDam;   // IDC_COMPARE_DAM
    int m_nGroup = 0;       // IDC_COMPARE_MK_NONE's group: 0 none, then stallions, broodmares, active, both

    const std::vector<TrialMating>& Matings() const { return m_matings; }
    // The figures shown, one per mating, in order.
    const std::vector<ComparedMating>& Compared() const { return *m_compared; }
    CComparisonPainter Painter() const;
    // The printed page: the title line with the date, the picture under it.
    void PrintPage(QPrinter& printer) const;
    // The picture as the window shows it now.
    QLabel* Picture() const { return m_picture; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and 追加: the mating of the two names typed.
    void OnOK() override;
    void OnSireChosen();
    void OnDamChosen();
    void OnRemove();
    void OnGroupChosen();
    void OnWhy();
    void OnPrint();
    void OnSave();

    DECLARE_MESSAGE_MAP()

private:
    void Add(const TrialMating& mating);
    void Refresh();
    std::string Title() const;

    CPedigreeDoc* m_pDoc;  // not owned
    ChartOptions m_options;
    CHorsePicker m_sirePicker;
    CHorsePicker m_damPicker;
    std::vector<TrialMating> m_matings;
    std::shared_ptr<const std::vector<ComparedMating>> m_compared;
    std::vector<HorseRef> m_shortSires, m_shortDams;
    QLabel* m_picture = nullptr;  // owned by its frame
    std::shared_ptr<const CKinshipEngine> m_engine;
    // The book's F, when MK is asked for before it is there. Closing the
    // dialog stops it, and the runner's end waits the few milliseconds that
    // takes, so that no thread is left reading the files.
    CRunner m_bookRunner{CRunner::AtEnd::waitForWork};
};
