// CPopulationDlg (IDD_POPULATION): the stud book as a population. For a
// group (stallions, broodmares, active horses, or stallions and broodmares)
// the figures with a line on what each means, the founders and the
// ancestors in report lists (名前, 区分, 寄与率 %, and for the ancestors
// 累積 %), and two pictures: the ancestors' cumulative contribution against
// their number, and the spread of F in the group. The figures are computed
// on a worker (F of the whole book first, once per database); Enter or a
// double click on a horse ends the dialog with it, to become the topic.
#pragma once

#include "Dialog.h"
#include "Population.h"
#include "Runner.h"

#include <memory>
#include <optional>
#include <string>

class CPedigreeDoc;
class CReportList;
class QChartView;

class CPopulationDlg : public CDialog {
public:
    explicit CPopulationDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CPopulationDlg() override;

    // The horse chosen once DoModal returned IDOK.
    HorseRef m_chosen;

    int m_nGroup = 2;  // radio group IDC_POP_STALLIONS: stallions, broodmares, active, breeding

    // The figures shown, none before the first are done.
    const PopulationSummary* Summary() const { return m_summary ? &*m_summary : nullptr; }
    CReportList& List(int id) const;
    QChartView* CumulativeChart() const { return m_cumulative; }
    QChartView* HistogramChart() const { return m_histogram; }
    // Writes both pictures, side by side, to a PNG or an SVG file (by its
    // ending); false with the reason when the file cannot be written.
    bool SavePictures(const std::string& utf8Path, std::string& error) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and 表示: the figures of the group chosen.
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy();
    void OnActivateFounder();
    void OnActivateAncestor();
    void OnSaveFounders();
    void OnSaveAncestors();
    void OnPrintFounders();
    void OnPrintAncestors();
    void SaveList(int listId, std::span<const ReportColumn> columns, std::string_view utf8List);
    void PrintList(int listId, std::span<const ReportColumn> columns, std::string_view utf8List);
    void OnSavePictures();

    DECLARE_MESSAGE_MAP()

private:
    class FigureRows;
    class HorseRows;
    void Start(PopulationGroup group);
    void Show(PopulationSummary summary);
    void DrawPictures();
    void Choose(int listId, const HorseRows& rows);

    CPedigreeDoc* m_pDoc;  // not owned
    std::optional<PopulationSummary> m_summary;
    std::unique_ptr<FigureRows> m_figures;
    std::unique_ptr<HorseRows> m_founders, m_ancestors;
    QChartView* m_cumulative = nullptr;  // children of the dialog's window
    QChartView* m_histogram = nullptr;
    // Last, so that it goes first: its end waits for work that reads m_pDoc.
    CRunner m_runner{CRunner::AtEnd::waitForWork};
};
