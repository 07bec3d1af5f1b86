#include "PedigreeDoc.h"

#include "Crosses.h"
#include "InterfaceText.h"
#include "ProfileKeys.h"
#include "ShiftJis.h"
#include "WinPath.h"

#include <algorithm>

using namespace record_layout;

namespace {

constexpr std::string_view kDirectoryErrorCaption = INTERFACE_TEXT_NOOP("CPedigreeDoc", "ディレクトリエラー");
constexpr std::string_view kDirectoryErrorText = INTERFACE_TEXT_NOOP("CPedigreeDoc",
                                                                  " ディレクトリの指定が間違っています \n"
                                                                  " [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください ");
// The line added for a newcomer: the sample database's folder goes between.
constexpr std::string_view kSampleLineStart = INTERFACE_TEXT_NOOP("CPedigreeDoc", " サンプルのデータベースは ");
constexpr std::string_view kSampleLineEnd = INTERFACE_TEXT_NOOP("CPedigreeDoc", " にあります ");

}  // namespace

CPedigreeDoc::CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::string sampleDataDir)
    : m_profile(profile), m_messages(messages), m_sampleDataDir(std::move(sampleDataDir))
{
    // Has to come first, since it creates the m_database that the next line dereferences.
    ReadDirectorySettings();
    if (!m_database->IsOpen(Category::stallion))
        ShowDirectoryMessage();
}

CPedigreeDoc::CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::shared_ptr<const CHorseDatabase> database,
                           std::string textDir)
    : m_profile(profile), m_messages(messages), m_textDir(std::move(textDir)), m_database(std::move(database))
{
}

CPedigreeDoc::~CPedigreeDoc() = default;

void CPedigreeDoc::ShowDirectoryMessage()
{
    std::string text = InterfaceTextSjis("CPedigreeDoc", kDirectoryErrorText);
    // A newcomer's empty folder, not a damaged database: point to the sample.
    // The folder as the file system names it: a "\\" would show as "¥" in a
    // Japanese font.
    if (!m_sampleDataDir.empty() && !m_database->HasDataFiles())
        text.append("\n")
            .append(InterfaceTextSjis("CPedigreeDoc", kSampleLineStart))
            .append(Utf8ToSjisLossy(MapWindowsPath(m_sampleDataDir).string()))
            .append(InterfaceTextSjis("CPedigreeDoc", kSampleLineEnd));
    m_messages.MessageBox(text, InterfaceTextSjis("CPedigreeDoc", kDirectoryErrorCaption), MB_ICONEXCLAMATION | MB_OK);
}

void CPedigreeDoc::ReadDirectorySettings()
{
    // Only the built-in defaults are written back, so that a first start
    // leaves both keys in the profile; a profile that cannot be written does
    // not stop the start.
    std::string dataDir = m_profile.GetPath(kEnvironSection, kDataDirKey, kDefaultDataDir);
    // The value equals the default either because the key is absent or because it holds just that;
    // in the second case the write changes nothing.
    if (dataDir == kDefaultDataDir)
        m_profile.WritePath(kEnvironSection, kDataDirKey, kDefaultDataDir);
    m_textDir = m_profile.GetPath(kEnvironSection, kTextDirKey, kDefaultTextDir);
    if (m_textDir == kDefaultTextDir)
        m_profile.WritePath(kEnvironSection, kTextDirKey, kDefaultTextDir);
    m_database = std::make_shared<const CHorseDatabase>(std::move(dataDir));
}

namespace {

// Whether two opened stud books hold the same files: the same folder, the
// same record files byte for byte, and the name index files as they were.
bool SameStudBook(const CHorseDatabase& a, const CHorseDatabase& b)
{
    if (MapWindowsPath(a.DataDir()) != MapWindowsPath(b.DataDir()))
        return false;
    for (Category file : kCategories) {
        if (a.IsOpen(file) != b.IsOpen(file) || a.OpenError(file) != b.OpenError(file))
            return false;
        if (a.IsOpen(file) && !std::ranges::equal(a.HeldFileBytes(file), b.HeldFileBytes(file)))
            return false;
    }
    // The index files are read per lookup: the same folder reads them anew
    // anyway, so a change there leaves no record of the old files behind.
    return true;
}

}  // namespace

void CPedigreeDoc::ReopenHorseFiles(const std::string& dataDir, const std::string& textDir)
{
    // Opened before the old one closes: dataDir may be the old one's own.
    auto reopened = std::make_shared<const CHorseDatabase>(dataDir);
    m_textDir = textDir;
    const bool changed = !SameStudBook(*m_database, *reopened);
    {
        // The kinship engine's worker reads the files' pointer under this lock.
        const std::lock_guard lock(m_kinshipMutex);
        m_database = std::move(reopened);
    }
    m_inbreedingMemo.clear();
    m_allGenerationsMemo.clear();
    if (!changed)
        return;
    ForgetTopics();
    StudBookChangedAllViews();
}

void CPedigreeDoc::ForgetTopics()
{
    m_pedigree = {};
    m_crosses.reset();
    m_topic.reset();
    m_history.clear();
}

std::optional<HorseRef> CPedigreeDoc::HorseNumbered(Category category, long number) const
{
    return m_database->HorseNumbered(category, number);
}

std::string CPedigreeDoc::RecordName(HorseRef horse) const
{
    return std::string(m_database->StoredName(horse));
}

NameLookupResult CPedigreeDoc::FindHorse(Category category, const std::string& name) const
{
    return m_database->FindHorse(category, name);
}

NameLookupResult CPedigreeDoc::FindTypedHorse(Category category, const std::string& typed) const
{
    return m_database->FindTypedHorse(category, typed);
}

// --- pedigree and history ---

void CPedigreeDoc::SetTopic(Topic topic, CPedigree pedigree)
{
    m_pedigree = std::move(pedigree);
    m_crosses.reset();
    m_topic = topic;
    m_history.push_back({std::move(topic), m_pedigree.names[0]});
}

void CPedigreeDoc::BuildPedigree(HorseRef horse, int generations)
{
    // Built whole before anything changes: a file error part way through
    // leaves the pedigree and the history as they were.
    SetTopic(horse, ::BuildPedigree(*m_database, horse, generations));
}

void CPedigreeDoc::BuildTrialMating(const TrialMating& mating, int generations)
{
    SetTopic(mating, BuildFoalPedigree(*m_database, mating.sire.record, mating.dam.record, generations));
}

void CPedigreeDoc::MoveTopicTo(int slot)
{
    const std::uint32_t offset = m_pedigree.offsets.at(static_cast<std::size_t>(slot));
    BuildPedigree(HorseRef::AtOffset(CPedigree::SlotCategory(slot), offset));
    UpdateAllViews();
}

void CPedigreeDoc::BuildTopic(const Topic& topic, int generations)
{
    if (const TrialMating* mating = std::get_if<TrialMating>(&topic))
        BuildTrialMating(*mating, generations);
    else
        BuildPedigree(std::get<HorseRef>(topic), generations);
}

void CPedigreeDoc::ClearHistory()
{
    m_history.clear();
}

void CPedigreeDoc::PopHistory()
{
    if (!m_history.empty())
        m_history.pop_back();
}

void CPedigreeDoc::OpenPedigree(HorseRef horse, int generations)
{
    KeepStateOnFailure([&] {
        ClearHistory();
        BuildPedigree(horse, generations);
    });
    UpdateAllViews();
}

void CPedigreeDoc::OpenTrialMating(const TrialMating& mating, int generations)
{
    KeepStateOnFailure([&] {
        ClearHistory();
        BuildTrialMating(mating, generations);
    });
    UpdateAllViews();
}

void CPedigreeDoc::MoveTopicToTrialMating(const TrialMating& mating)
{
    KeepStateOnFailure([&] { BuildTrialMating(mating, Generations()); });
    UpdateAllViews();
}

void CPedigreeDoc::MoveTopicToHorse(const HorseRef& horse)
{
    BuildPedigree(horse);
    UpdateAllViews();
}

void CPedigreeDoc::StepBack()
{
    const std::size_t n = m_history.size();
    if (n < 2)
        return;
    const Topic previous = m_history[n - 2].topic;
    KeepStateOnFailure([&] {
        // The build appends the previous topic again.
        PopHistory();
        PopHistory();
        BuildTopic(previous, Generations());
    });
    UpdateAllViews();
}

const std::vector<CCrossEntry>& CPedigreeDoc::Crosses() const
{
    // Fills the cache from a const method, so two threads must not make the first call together.
    // The returned reference holds only until the topic changes.
    if (!m_crosses)
        m_crosses = ComputeCrosses(m_pedigree);
    return *m_crosses;
}

CPedigreeDoc::TopicState CPedigreeDoc::SaveTopicState() const
{
    return {m_pedigree, m_topic, m_history};
}

void CPedigreeDoc::RestoreTopicState(TopicState&& state)
{
    m_pedigree = std::move(state.pedigree);
    m_crosses.reset();
    m_topic = std::move(state.topic);
    m_history = std::move(state.history);
}
