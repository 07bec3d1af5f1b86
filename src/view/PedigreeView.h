// The pedigree chart view: paints the chart (CChartPainter) scaled to the
// client area, with the cross panel over it on request, tells a
// listener the texts of the status panes, and turns the chart's commands and
// clicks into document operations. It keeps presentation state only; all data
// is the document's. The status bar is the frame's: the view never writes it.
#pragma once

#include "ChartPainter.h"
#include "PedigreeDoc.h"
#include "Runner.h"
#include "View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>

class CCmdUI;
class CDeepChartWindow;
class CDC;
struct DatabaseDump;
class IInbreedingWorker;
class IProfile;
class QPrinter;
class QString;
struct MatingPlanState;
class QSize;
struct CPrintInfo;

// The texts of status panes 1 to 3 (Shift-JIS): the topic the back command
// returns to, the topic's category and the fifth column's side.
struct ChartStatus {
    std::string previousTopic;
    std::string category;
    std::string fifthSide;
    std::string inbreeding;  // the topic's coefficient over 5 and 30 generations
    bool operator==(const ChartStatus&) const = default;
};

class CPedigreeView : public CView {
public:
    // Reads the two font faces from the profile, writing the defaults back
    // where they are missing or empty.
    explicit CPedigreeView(IProfile& profile);
    ~CPedigreeView() override;

    CPedigreeDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // 2000 x 2048 logical units over the client area, y growing upwards.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnDraw(CDC* pDC) override;
    // A new topic: shown with the sires in the fifth column, the panes written anew.
    void OnUpdate() override;
    // The records shown belong to files that are gone: the window shows the
    // empty chart, as at the start, until a horse is chosen.
    void OnStudBookChanged() override;

    // The picture of the chart as the window shows it, for any device.
    ChartOptions PictureOptions() const;
    CChartPainter Painter() const;
    // The size of the window's chart: the client area in pixels.
    QSize PictureSize() const;
    // The printed page (title line and chart) on the printer's page; throws
    // CFileException when the printer refuses it.
    void PrintPage(QPrinter& printer) const;
    // The deep chart's window while it is open.
    CDeepChartWindow* DeepChartWindow() const;
    // The display name of a slot; empty for a slot the document does not hold.
    std::string SlotName(int slot) const;

    // --- the status panes ---
    ChartStatus StatusTexts() const;
    // Called with the pane texts whenever the topic or the fifth column's side
    // changes, once a horse has been chosen.
    void SetStatusListener(std::function<void(const ChartStatus&)> listener);
    // Called with a Shift-JIS text that tells what a command did (the path of
    // a report written, the mode now on); an empty text when that is over.
    void SetMessageListener(std::function<void(const std::string&)> listener);
    // Called once 環境 has opened the data files afresh (whether or not
    // they changed): the frame starts the book's F on a worker again.
    void SetFilesReopenedListener(std::function<void()> listener);
    // The worker that computes the coefficients for the fifth pane; the
    // view's own runners unless a test gives another.
    void SetInbreedingWorker(std::unique_ptr<IInbreedingWorker> worker);
    void NotifyStatusChanged();

    // The slot that a click at point (client pixels) picks, or nothing for a
    // point outside the client area; a point on the right or bottom edge
    // counts as the last pixel column or row.
    static std::optional<int> SlotAtPoint(CPoint point, const CRect& client, int fifthParent);

    // --- presentation state ---
    // A horse has been chosen.
    bool IsLoaded() const { return m_bLoaded != 0; }
    // The side the fifth column shows: 0 the sires, 1 the dams.
    int FifthParent() const { return m_fifthParent; }
    // Topic-move mode: the next left click picks the topic.
    bool IsMoveMode() const { return m_bMoveMode != 0; }
    bool IsCrossShown() const { return m_bShowCross != 0; }
    // The document's topic is shown from now on, the fifth column on the
    // sires' side, and the status listener hears it; as after a new topic.
    void ShowTopic();
    void SetFifthParent(int side);
    void SetCrossShown(bool shown);
    std::string m_strEngFont;
    std::string m_strJpnFont;

protected:
    void OnPedigreeOpen();
    void OnTextOutput();
    void OnUpdateTextOutput(CCmdUI* pCmdUI);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnTopicMove();
    void OnEndTopicMove();
    void OnUpdateEndTopicMove(CCmdUI* pCmdUI);
    void OnTopicBack();
    void OnUpdateTopicBack(CCmdUI* pCmdUI);
    void OnUpdateTopicMove(CCmdUI* pCmdUI);
    void OnFifthSide();
    void OnUpdateFifthSide(CCmdUI* pCmdUI);
    void OnShowCross();
    void OnUpdateShowCross(CCmdUI* pCmdUI);
    void OnOffspringSearch();
    void OnUpdateOffspringSearch(CCmdUI* pCmdUI);
    void OnEnvironment();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnSaveImage();
    // Printing and saving need a chart.
    void OnUpdateChartOut(CCmdUI* pCmdUI);
    void OnTrialMating();
    void OnDeepChart();
    // The whole database as the builder's CSV, into a file the user chooses.
    void OnDumpCsv();
    // Needs the three record files.
    void OnUpdateDumpCsv(CCmdUI* pCmdUI);
    void OnCheckDatabase();
    void OnLines();
    void OnUpdateLines(CCmdUI* pCmdUI);
    void OnMatingPlan();
    void OnUpdateMatingPlan(CCmdUI* pCmdUI);
    void OnCarrierSearch();
    void OnCoiShares();
    void OnRelation();
    // The topic when it is a horse of the files, not a trial mating's foal.
    std::optional<HorseRef> TopicHorse();
    // The relationship dialog with its pickers on these horses.
    void ShowRelation(std::optional<HorseRef> first, std::optional<HorseRef> second);
    void OnUpdateCoiShares(CCmdUI* pCmdUI);
    void OnPopulation();

    DECLARE_MESSAGE_MAP()

private:
    // Presentation state.
    std::int16_t m_fifthParent = 0;  // the fifth column shows 0 the sires, 1 the dams
    std::int16_t m_bLoaded = 0;      // a horse has been chosen
    std::int16_t m_bMoveMode = 0;    // topic-move mode: the next left click picks
    std::int16_t m_bShowCross = 0;   // the cross panel is shown

    // Releases the mouse capture and leaves topic-move mode.
    void EndMoveMode();
    // Landscape, named after the topic.
    void SetUpPrinter(QPrinter& printer) const;
    // The carrier search, of the ancestor of a name box when one is given.
    void SearchCarriers(std::optional<HorseRef> ancestor);
    // The breeder's desk (PedigreeViewDesk.cpp): the shortlists, the grid.
    void OnShortlist();
    void OnMatingGrid();
    void OnMatingCompare();
    void OnUpdateDesk(CCmdUI* pCmdUI);
    void AddToShortlist(HorseRef horse);
    // A trial mating chosen in the planner, the grid or the comparison
    // becomes the topic: a topic move, so that F7 goes back to what was shown.
    void ShowChosenMating(const TrialMating& mating);
    // 近交分析 of the topic just opened, when the chart shows it.
    void ExplainTopic();
    // A horse found by a search or an analysis becomes the topic.
    void OpenFoundHorse(HorseRef horse);
    // False, after a message box naming the file and why, when one of the
    // record files that a whole-book command reads holds no whole record.
    bool WholeBookFilesHoldRecords(std::initializer_list<Category> files = {Category::stallion, Category::broodmare,
                                                                            Category::active});
    // The CSV of every horse, once the dump off the window's thread has
    // ended: written into path whole, then what was written told.
    void WriteDump(const QString& path, const DatabaseDump& dump);

    // The fifth pane: the topic's coefficients as far as the document knows
    // them, else "計算中", with each depth's computation given to the worker
    // once per topic, the chart's depth first.
    std::string InbreedingPaneText() const;

    std::function<void(const ChartStatus&)> m_statusListener;
    QPointer<CDeepChartWindow> m_deepChart;
    // The planner as it was closed, for the next Ctrl+R.
    std::unique_ptr<MatingPlanState> m_planState;
    std::function<void(const std::string&)> m_messageListener;
    std::function<void()> m_filesReopenedListener;
    void ShowMessage(const std::string& sjisText);
    // Shows the path of the report that the command's dialogs wrote, if any.
    void ShowWrittenReport(const std::string& path);
    // Asks the worker for one of the topic's figures, once per topic: depth
    // is the job's generations, or kAllGenerationsJob for a foal's 全代.
    static constexpr int kAllGenerationsJob = 0;
    void AskForInbreeding(int depth, CPedigreeDoc::TopicInbreedingJob job) const;

    // For each depth, the topic whose coefficient the worker computes, until
    // its result is back, and the number of that request: a result of an
    // older one is stale.
    struct InbreedingAsked {
        std::optional<CPedigreeDoc::TopicInbreedingJob> job;
        std::uint64_t ticket = 0;
    };
    mutable std::map<int, InbreedingAsked> m_inbreedingAsked;
    // The CSV command's dump of the whole book; it holds the files it reads,
    // so the view's end drops it rather than waiting.
    CRunner m_dump{CRunner::AtEnd::dropWork};
    // Last, so that it stops before anything its results would reach.
    mutable std::unique_ptr<IInbreedingWorker> m_inbreedingWorker;
};
