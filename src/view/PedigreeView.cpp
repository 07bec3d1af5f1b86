// The view's set-up, its paint and the texts of the status panes.
#include "PedigreeView.h"

#include "ChartFont.h"
#include "ChartLayout.h"
#include "InbreedingWorker.h"
#include "InbreedingWords.h"
#include "InterfaceLanguage.h"
#include "MatingPlanDlg.h"
#include "PedigreeDoc.h"
#include "ProfileKeys.h"
#include "ShiftJis.h"
#include "Profile.h"
#include "WinApp.h"

#include <string_view>
#include <utility>

using namespace chart;

namespace {

// The texts of the status panes.
constexpr std::string_view kFifthSires = QT_TRANSLATE_NOOP("CPedigreeView", "５代目 [父]");
constexpr std::string_view kFifthDams = QT_TRANSLATE_NOOP("CPedigreeView", "５代目 [母]");
constexpr std::string_view kBackArrow = "← ";
// The fifth pane while the worker computes the coefficient.
constexpr std::string_view kComputing = QT_TRANSLATE_NOOP("CPedigreeView", "計算中");
// The categories, and the foal of a trial mating.
constexpr std::string_view kCategoryWords[] = {
    QT_TRANSLATE_NOOP("CPedigreeView", "種牡馬"), QT_TRANSLATE_NOOP("CPedigreeView", "繁殖馬"),
    QT_TRANSLATE_NOOP("CPedigreeView", "現役馬"), QT_TRANSLATE_NOOP("CPedigreeView", "試験配合")};

// Reads a face name; a missing or empty value is repaired with the default.
std::string ReadFontFace(IProfile& profile, std::string_view key, std::string_view fallback)
{
    std::string face = profile.GetString(kEnvironSection, key, "");
    if (face.empty()) {
        profile.WriteString(kEnvironSection, key, fallback);
        face = fallback;
    }
    return face;
}

}  // namespace

CPedigreeView::CPedigreeView(IProfile& profile)
    : m_strEngFont(ReadFontFace(profile, kEngFontKey, kDefaultLatinFace)),
      m_strJpnFont(ReadFontFace(profile, kJpnFontKey, FixedSjis(kDefaultJapaneseFace)))
{
}

// Defined here because the header merely forward-declares IInbreedingWorker, and destroying the
// unique_ptr needs the complete type.
CPedigreeView::~CPedigreeView() = default;

CPedigreeDoc* CPedigreeView::GetDocument() const
{
    // The cast is unchecked, so this view must be attached to a CPedigreeDoc. A null document
    // stays null, and callers test for it.
    return static_cast<CPedigreeDoc*>(CView::GetDocument());
}

BOOL CPedigreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The scaled chart needs a whole repaint whenever the size changes.
    CWinApp* app = AfxGetApp();
    cs.windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW,
                                         app != nullptr ? app->LoadStandardCursor(IDC_ARROW) : nullptr,
                                         kWhite);
    return CView::PreCreateWindow(cs);
}

void CPedigreeView::OnPrepareDC(CDC* pDC, CPrintInfo* /*pInfo*/)
{
    CRect client;
    GetClientRect(&client);
    CChartPainter::PrepareDC(pDC, client);
}

void CPedigreeView::OnDraw(CDC* pDC)
{
    // The document has to be tested before Painter(), which dereferences it.
    if (m_bLoaded == 0 || GetDocument() == nullptr)
        return;
    Painter().Draw(pDC);
}

// Built anew at each call, so a changed flag shows at the next paint; the deep chart window reads
// its options through this method too.
ChartOptions CPedigreeView::PictureOptions() const
{
    return {m_fifthParent, m_bShowCross == 1, m_strEngFont, m_strJpnFont};
}

CChartPainter CPedigreeView::Painter() const
{
    return CChartPainter(*GetDocument(), PictureOptions());
}

std::string CPedigreeView::SlotName(int slot) const
{
    return GetDocument() != nullptr ? Painter().SlotName(slot) : std::string();
}

ChartStatus CPedigreeView::StatusTexts() const
{
    ChartStatus status;
    status.fifthSide = AfxTranslateSjis("CPedigreeView", m_fifthParent == 0 ? kFifthSires : kFifthDams);
    CPedigreeDoc* doc = GetDocument();
    if (doc == nullptr)
        return status;
    const std::size_t history = doc->History().size();
    status.previousTopic =
        history < 2 ? std::string(25, ' ') : FixedSjis(kBackArrow) + doc->History()[history - 2].name;
    // The word of the topic's file, the last word for a trial mating's foal;
    // before any topic, a stallion's.
    const HorseRef horse = doc->TopicHorse().value_or(HorseRef{});
    status.category = AfxTranslateSjis("CPedigreeView", kCategoryWords[doc->IsTrialMating() ? std::size(kCategoryWords) - 1
                                                                    : static_cast<std::size_t>(CategoryIndex(horse.category))]);
    status.inbreeding = InbreedingPaneText();
    return status;
}

std::string CPedigreeView::InbreedingPaneText() const
{
    CPedigreeDoc* doc = GetDocument();
    // Each figure is a job of its own, the chart's depth first; a foal's
    // 全代 (the longer one on a deep book) once the other two are known.
    for (const int generations : {static_cast<int>(CPedigreeDoc::kChartGenerations), CInbreeding::kMaxGenerations}) {
        if (doc->KnowsTopicInbreeding(generations))
            m_inbreedingAsked[generations].job.reset();
        else
            AskForInbreeding(generations, doc->InbreedingJobForTopic(generations));
    }
    AskForInbreeding(kAllGenerationsJob, doc->AllGenerationsJobForTopic(CPedigreeDoc::kChartGenerations));
    if (std::optional<std::string> known = doc->KnownInbreedingText(CPedigreeDoc::kChartGenerations))
        return InbreedingLineShown(*known);
    // The figures known show while the others are computed.
    const std::optional<std::string> soFar = doc->InbreedingTextSoFar(CPedigreeDoc::kChartGenerations);
    return soFar ? InbreedingLineShown(*soFar) : AfxTranslateSjis("CPedigreeView", kComputing);
}

void CPedigreeView::AskForInbreeding(int depth, CPedigreeDoc::TopicInbreedingJob job) const
{
    if (!job.run)
        return;
    InbreedingAsked& asked = m_inbreedingAsked[depth];
    if (asked.job && asked.job->SameAs(job))
        return;
    const std::uint64_t ticket = ++asked.ticket;
    auto run = std::move(job.run);
    asked.job = std::move(job);
    if (!m_inbreedingWorker)
        m_inbreedingWorker = std::make_unique<CRunnerInbreedingWorker>();
    m_inbreedingWorker->Start(depth, std::move(run), [this, depth, ticket](IInbreedingWorker::Result result) {
        InbreedingAsked& current = m_inbreedingAsked[depth];
        if (ticket != current.ticket)
            return;  // the topic changed meanwhile
        current.job.reset();
        if (CPedigreeDoc* doc = GetDocument()) {
            doc->RememberTopicInbreeding(std::move(result));
            const_cast<CPedigreeView*>(this)->NotifyStatusChanged();
        }
    });
}

void CPedigreeView::SetInbreedingWorker(std::unique_ptr<IInbreedingWorker> worker)
{
    m_inbreedingWorker = std::move(worker);
    m_inbreedingAsked.clear();  // the results of the worker before go with it
}

void CPedigreeView::SetStatusListener(std::function<void(const ChartStatus&)> listener)
{
    m_statusListener = std::move(listener);
}

void CPedigreeView::SetMessageListener(std::function<void(const std::string&)> listener)
{
    m_messageListener = std::move(listener);
}

void CPedigreeView::SetFilesReopenedListener(std::function<void()> listener)
{
    m_filesReopenedListener = std::move(listener);
}

void CPedigreeView::ShowMessage(const std::string& sjisText)
{
    if (m_messageListener)
        m_messageListener(sjisText);
}

void CPedigreeView::OnUpdate()
{
    ShowTopic();
}

void CPedigreeView::ShowTopic()
{
    m_bLoaded = 1;
    m_fifthParent = 0;
    NotifyStatusChanged();
    Invalidate(TRUE);
}

void CPedigreeView::SetFifthParent(int side)
{
    m_fifthParent = side == 0 ? 0 : 1;
    Invalidate(TRUE);
}

void CPedigreeView::SetCrossShown(bool shown)
{
    m_bShowCross = shown ? 1 : 0;
    Invalidate(TRUE);
}

void CPedigreeView::OnStudBookChanged()
{
    if (m_bMoveMode != 0)
        EndMoveMode();
    m_bLoaded = 0;
    m_bShowCross = 0;
    m_fifthParent = 0;
    // A coefficient still being computed is of the old files' horse.
    for (auto& [depth, asked] : m_inbreedingAsked) {
        ++asked.ticket;
        asked.job.reset();
    }
    if (m_statusListener)
        m_statusListener(ChartStatus{});
    Invalidate(TRUE);
}

void CPedigreeView::NotifyStatusChanged()
{
    if (m_bLoaded != 0 && m_statusListener)
        m_statusListener(StatusTexts());
}
