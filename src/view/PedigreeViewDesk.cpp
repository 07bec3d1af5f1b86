// The view's commands of the breeder's desk: the shortlists and the mating grid.
#include "PedigreeView.h"

#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "MatingCompareDlg.h"
#include "MatingGridDlg.h"
#include "PedigreeDoc.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Shortlist.h"
#include "ShortlistDlg.h"

#include <string_view>

namespace {

// This and the next text start with a blank because AddToShortlist puts the horse's name in front
// of them. They stay Japanese here and are looked up in the interface's language only when shown.
constexpr std::string_view kAdded = QT_TRANSLATE_NOOP("CPedigreeView", " を候補に加えました");
constexpr std::string_view kAlready = QT_TRANSLATE_NOOP("CPedigreeView", " は候補に入っています");
constexpr std::string_view kFull = QT_TRANSLATE_NOOP("CPedigreeView", "候補リストが一杯です");

}  // namespace

void CPedigreeView::OnShortlist()
{
    CPedigreeDoc* doc = GetDocument();
    const std::optional<HorseRef> topic = doc->TopicHorse();
    // Only a broodmare as the topic opens the broodmares' list. No topic, a stallion or an active
    // horse all open the stallions' list.
    CShortlistDlg dialog(doc, topic && topic->category == Category::broodmare ? Category::broodmare : Category::stallion,
                         this);
    dialog.DoModal();
}

void CPedigreeView::AddToShortlist(HorseRef horse)
{
    CPedigreeDoc* doc = GetDocument();
    const CHorseDatabase& database = doc->Database();
    CShortlist shortlist(doc->Profile(), horse.category);
    const std::string name = PedigreeName(database.StoredName(horse));
    // Asked before the size, so a horse already on a full list is reported as listed, not refused
    // for want of room.
    if (shortlist.Contains(database, horse)) {
        ShowMessage(name + AfxTranslateSjis("CPedigreeView", kAlready));
        return;
    }
    if (shortlist.Entries().size() >= CShortlist::kMaxEntries) {
        MessageBox(AfxTranslateSjis("CPedigreeView", kFull), {}, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!shortlist.Add(database, horse))
        MessageBox(FixedSjis(ShortlistNotSavedText()), {}, MB_OK | MB_ICONEXCLAMATION);
    ShowMessage(name + AfxTranslateSjis("CPedigreeView", kAdded));
}

void CPedigreeView::OnMatingGrid()
{
    // The grid needs parents of both sexes, so the command ends before the dialog is built unless
    // this check passes for both categories.
    if (!WholeBookFilesHoldRecords({Category::stallion, Category::broodmare}))
        return;
    CMatingGridDlg dialog(GetDocument(), this);
    if (dialog.DoModal() != IDOK)
        return;
    ShowChosenMating(dialog.m_mating);
}

void CPedigreeView::OnMatingCompare()
{
    if (!WholeBookFilesHoldRecords({Category::stallion, Category::broodmare}))
        return;
    CPedigreeDoc* doc = GetDocument();
    std::optional<TrialMating> topic;
    // The topic stays empty when the document has none or when it is a horse: get_if gives null
    // for the variant's other alternatives.
    if (doc->CurrentTopic())
        if (const TrialMating* mating = std::get_if<TrialMating>(&*doc->CurrentTopic()))
            topic = *mating;
    CMatingCompareDlg dialog(doc, topic, PictureOptions(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // 近交分析 of a compared mating: its foal becomes the topic first.
    ShowChosenMating(dialog.m_mating);
    ExplainTopic();
}

void CPedigreeView::ShowChosenMating(const TrialMating& mating)
{
    // With m_bLoaded at 1 the open document's topic is moved; with another value the mating is
    // opened instead. Both paths then clear m_bShowCross.
    if (m_bLoaded == 1)
        GetDocument()->MoveTopicToTrialMating(mating);
    else
        GetDocument()->OpenTrialMating(mating);
    m_bShowCross = 0;
}

void CPedigreeView::ExplainTopic()
{
    // Tested after ShowChosenMating has run, so a mating that did not leave m_bLoaded at 1 brings
    // up no shares.
    if (m_bLoaded == 1)
        OnCoiShares();
}

void CPedigreeView::OnUpdateDesk(CCmdUI* pCmdUI)
{
    // The grid's candidates are the records of both parents' files, as the planner's.
    OnUpdateMatingPlan(pCmdUI);
}
