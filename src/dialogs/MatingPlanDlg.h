// CMatingPlanDlg (IDD_MATING_PLAN): the mating planner. A stallion or a
// broodmare picked by name as the trial mating picks one (the topic to begin
// with, when it is one), every candidate of the other file ranked by the
// foal's coefficient in a report list, filters over it, a row opened as the
// trial mating (Enter or a double click) and the list saved as CSV. The
// ranking runs on a worker: on a database the size the files allow it is
// done before the dialog is drawn, on a slower machine the dialog shows how
// far it is and stays responsive.
#pragma once

#include "CandidateSelection.h"
#include "Dialog.h"
#include "HorsePicker.h"
#include "MatingPlan.h"
#include "ReportRows.h"
#include "Runner.h"
#include "Shortlist.h"
#include "Topic.h"

#include <memory>
#include <string>
#include <vector>

class CKinshipEngine;
class QComboBox;
class CDialogResizer;
class CPedigreeDoc;
class CReportList;
class QObject;

// What the planner showed when it closed, kept by the window for the next
// time it opens: the horse, the filters as typed, the MK column's group, the
// order and the place in the list.
struct MatingPlanState {
    std::optional<HorseRef> fixed;
    std::string fixedName;  // its stored name then: a horse of other files is not taken for it
    std::string maxAll, maxFive, contains;
    int meanKinshipGroup = 0;  // the drop-down's choice: 0 none (the column hidden)
    int sortColumn = -1;
    bool descending = false;
    std::optional<HorseRef> selected;
    int scroll = 0;  // the list's scroll bar
    int width = 0, height = 0;  // the window's size, 0 for the template's
    // The shortlist, sire line and carrier boxes as typed.
    struct Narrowing {
        int shortlistOnly = 0, sireFounder = 0, carriesMare = 0, carriesCross = 0;
        std::string sireLine, carries, carriesGenerations = "5";
    } narrowing;
};

// The planner's rows as the report list asks for them: the candidates that
// pass the filter, in the default order, with their rank in it.
class CMatingPlanRows : public IReportRows {
public:
    enum Column {
        rank, name, fiveGenerations, allGenerations, crossCount, newCrossCount, strongestCross, meanKinship, marked
    };

    // ranking: the plan's Ranking(Order::allGenerations).
    void SetPlan(const CHorseDatabase* database, const CMatingPlan* plan, std::vector<std::size_t> ranking);
    void SetFilter(const MatingFilter& filter);
    // The candidates the list narrows to besides the filter (every one by
    // default); applied with the next SetFilter.
    void SetSelection(CCandidateSet selection) { m_selection = std::move(selection); }
    // The shortlisted candidates, by record of the candidates' file, marked in
    // their own column.
    void SetMarked(std::vector<bool> marked) { m_marked = std::move(marked); }
    bool IsMarked(const MatingCandidate& candidate) const
    {
        return candidate.horse.record < m_marked.size() && m_marked[candidate.horse.record];
    }
    std::size_t TotalCount() const { return m_ranking.size(); }
    const MatingCandidate& Candidate(int row) const;

    int RowCount() const override { return static_cast<int>(m_visible.size()); }
    std::string CellText(int row, int column) const override;
    bool HasOwnOrder(int column) const override;
    int CompareRows(int column, int a, int b) const override;

private:
    const CHorseDatabase* m_database = nullptr;
    const CMatingPlan* m_plan = nullptr;
    std::vector<std::size_t> m_ranking;     // candidate indices, the default order
    std::vector<std::uint32_t> m_rankOf;    // by candidate index, from 1
    std::vector<std::size_t> m_visible;     // candidate indices that pass the filter
    CCandidateSet m_selection;
    std::vector<bool> m_marked;
};

class CMatingPlanDlg : public CDialog {
public:
    // state, when given, is shown again (unless the topic is another stallion
    // or broodmare: then only its filters and order) and receives what the
    // dialog shows when it closes.
    explicit CMatingPlanDlg(CPedigreeDoc* pDoc, CWnd* pParent = nullptr, MatingPlanState* state = nullptr);
    ~CMatingPlanDlg() override;

    // The trial mating chosen, as record offsets, once DoModal returned IDOK.
    TrialMating m_mating;  // the result once DoModal returned IDOK
    // The row was opened by 近交分析: the window shows the foal's shares of F
    // next, to tell why it ranks where it does.
    bool m_bExplain = false;

    int m_nCategory = 1;        // IDC_PLAN_STALLION's group: 0 stallion, 1 broodmare
    std::string m_strName;      // IDC_PLAN_NAME
    std::string m_strMaxAll;    // IDC_PLAN_MAX_ALL, per cent
    std::string m_strMaxFive;   // IDC_PLAN_MAX_FIVE, per cent
    std::string m_strContains;  // IDC_PLAN_CONTAINS
    int m_bShortlistOnly = 0;   // IDC_PLAN_SHORTLIST_ONLY
    std::string m_strSireLine;  // IDC_PLAN_SIRE_LINE, a stallion's name
    int m_bSireFounder = 0;     // IDC_PLAN_SIRE_FOUNDER
    std::string m_strCarries;   // IDC_PLAN_CARRIES, an ancestor's name
    int m_bCarriesMare = 0;     // IDC_PLAN_CARRIES_MARE
    std::string m_strCarriesGenerations = "5";  // IDC_PLAN_CARRIES_GEN
    int m_bCarriesCross = 0;    // IDC_PLAN_CARRIES_CROSS

    // The plan shown, none before the first is done.
    const CMatingPlan* Plan() const { return m_plan.get(); }
    const CMatingPlanRows& Rows() const { return m_rows; }
    // The drop-down of the MK column's group: 0 none, then stallions,
    // broodmares, active horses, stallions and broodmares.
    QComboBox* GroupDropDown() const { return m_groupBox; }
    // The shortlist of the candidates' file, none before the first plan.
    const CShortlist* Shortlist() const { return m_shortlist.get(); }
    CReportList& List() const;
    // Writes the rows as shown to a CSV file (UTF-8 with a byte-order mark),
    // whole or not at all; throws CFileException.

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and 表示: ranks for the horse named when it is another than the
    // plan's, and applies the filters.
    void OnOK() override;
    void OnCancel() override;
    void OnOpenMating();
    void OnSave();
    // Space and 候補: the selected candidate onto the shortlist, or off it.
    void OnMark();
    void OnShortlist();
    void OnWhy();
    void OnPrint();
    // The list's widget goes after the dialog, later: it is given no rows
    // that would be gone by then.
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The drop-down of the group of the MK column, in its frame.
    void AddGroupDropDown();
    // 0 none (the column hidden), then the groups of kGroupNames.
    void SetMeanKinshipGroup(int index);
    void ApplyMeanKinship();
    void StartPlan(HorseRef fixed);
    // What a job of the runner hands back: the engine it stood on and, when
    // it ran to the end, the plan with its rows ranked by F 全代.
    struct PlanResult {
        std::shared_ptr<const CKinshipEngine> engine;
        std::unique_ptr<CMatingPlan> plan;
        std::vector<std::size_t> ranking;
    };
    void ShowPlan(PlanResult result);
    bool ApplyFilter();
    // The shortlist, sire line and carrier parts of the filter; false (the
    // focus on the box at fault) for a name that names no horse.
    bool MakeSelection(CandidateSelection& selection);
    void ShowCount();
    void LoadShortlist();
    Category CandidateCategory() const;
    // A limit that is no number: said, and the focus put in its box.
    void RefuseLimit(int boxId);
    // Into the kept state, when there is one.
    void KeepState();
    // The kept order, selection and scroll, once the plan is shown.
    void RestoreListState();

    CPedigreeDoc* m_pDoc;  // not owned
    CHorsePicker m_picker;
    std::shared_ptr<const CKinshipEngine> m_engine;  // the document's, once a worker has it
    std::unique_ptr<CMatingPlan> m_plan;
    std::optional<HorseRef> m_pendingHorse;
    CMatingPlanRows m_rows;
    std::optional<PopulationGroup> m_mkGroup;  // of the MK column, none while hidden
    QComboBox* m_groupBox = nullptr;           // a child of the dialog's window
    std::unique_ptr<CShortlist> m_shortlist;
    std::unique_ptr<QObject> m_spaceKey;  // the list's Space, to OnMark
    MatingPlanState* m_state;  // not owned; may be null
    bool m_restoreList = false;
    std::optional<HorseRef> m_startHorse;
    CDialogResizer* m_resizer = nullptr;  // owned by the window
    // Last, so that it goes first: its end waits for work that reads m_pDoc.
    CRunner m_runner{CRunner::AtEnd::waitForWork};
};
