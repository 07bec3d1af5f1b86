// CMatingGridDlg (IDD_MATING_GRID): the mating grid in a window. The
// shortlisted broodmares (or every broodmare of the file) in rows against
// the shortlisted stallions in columns, each cell the foal's F over five or
// over every generation (a choice) and the number of crosses the mating
// makes, coloured from low to high. A header click sorts the rows by that
// stallion; 行で並べ替え orders the stallions by the selected broodmare's
// row. A cell opened (double click, Enter, 試験配合) ends the dialog with
// that trial mating. The grid is computed on a worker, the window going on.
#pragma once

#include "Dialog.h"
#include "DialogTemplate.h"
#include "MatingGrid.h"
#include "ReportRows.h"
#include "Runner.h"
#include "Topic.h"

#include <memory>
#include <string>
#include <vector>

class CKinshipEngine;
class CPedigreeDoc;
class CReportList;

// The grid's rows as the report list asks for them: column 0 the
// broodmare, column 1 + s the stallion s.
class CMatingGridRows : public IReportRows {
public:
    enum class Figure { fiveGenerations, allGenerations };

    void SetGrid(const CHorseDatabase* database, const CMatingGrid* grid, Figure figure);
    Figure ShownFigure() const { return m_figure; }
    // The figure of a cell, none where the foal has no coefficient.
    std::optional<double> Value(int row, int sire) const;

    int RowCount() const override;
    std::string CellText(int row, int column) const override;
    bool HasOwnOrder(int column) const override { return column > 0; }
    int CompareRows(int column, int a, int b) const override;
    std::optional<std::uint32_t> CellBackground(int row, int column) const override;

    // Low to high: pale green to pale red; grey for a cell without a figure.
    static std::uint32_t Colour(std::optional<double> value, double low, double high);

private:
    const CHorseDatabase* m_database = nullptr;
    const CMatingGrid* m_grid = nullptr;
    Figure m_figure = Figure::fiveGenerations;
    double m_low = 0, m_high = 0;
};

// The dialog's template, made before the dialog: one column per stallion.
struct MatingGridLayout {
    explicit MatingGridLayout(const std::vector<std::string>& sjisStallionNames);
    std::vector<std::string> captions;  // UTF-8
    std::vector<ReportColumn> columns;
    std::vector<DialogControl> controls;
    DialogTemplate dialogTemplate;
};

class CMatingGridDlg : private MatingGridLayout, public CDialog {
public:
    // The stallions are the shortlisted ones that resolve, as the dialog opens.
    explicit CMatingGridDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr);
    ~CMatingGridDlg() override;

    // The trial mating chosen, once DoModal returned IDOK.
    TrialMating m_mating;

    int m_nDams = 0;    // IDC_GRID_SHORTLISTED_DAMS's group: 0 shortlisted, 1 every broodmare
    int m_nFigure = 0;  // IDC_GRID_FIVE's group: 0 F 5代, 1 F 全代

    const CMatingGrid* Grid() const { return m_grid.get(); }
    const CMatingGridRows& Rows() const { return m_rows; }
    const std::vector<HorseRef>& Stallions() const { return m_sires; }
    CReportList& List() const;
    // The stallions' columns from left to right as shown (0 the first stallion).
    std::vector<int> ShownStallionOrder() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and 表示: the grid of the broodmares chosen, or the figure switched.
    void OnOK() override;
    void OnCancel() override;
    void OnOpenMating();
    void OnSortColumns();
    void OnSave();
    void OnPrint();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Start(std::vector<HorseRef> dams);
    void ShowGrid(std::unique_ptr<CMatingGrid> grid);
    void ShowStatus();

    CPedigreeDoc* m_pDoc;  // not owned
    std::vector<HorseRef> m_sires;
    int m_nShownDams = -1;  // the m_nDams of the grid shown
    std::shared_ptr<const CKinshipEngine> m_engine;  // the document's, taken and read on the runner's thread
    std::unique_ptr<CMatingGrid> m_grid;
    CMatingGridRows m_rows;
    // Last, so that it goes first: its end waits for work that reads the members.
    CRunner m_runner{CRunner::AtEnd::waitForWork};
};
