#include "PedigreeDoc.h"

#include "Crosses.h"
#include "ProfileKeys.h"
#include "ShiftJis.h"
#include "WinPath.h"

using namespace record_layout;

namespace {

constexpr std::string_view kDirectoryErrorCaption = "ディレクトリエラー";
constexpr std::string_view kDirectoryErrorText =
    " ディレクトリの指定が間違っています \n"
    " [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください ";
// The line added for a newcomer: the sample database's folder goes between.
constexpr std::string_view kSampleLineStart = " サンプルのデータベースは ";
constexpr std::string_view kSampleLineEnd = " にあります ";

std::optional<Category> FileOf(int category)
{
    return CategoryFromInt(category);
}

}  // namespace

CPedigreeDoc::CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::string sampleDataDir)
    : m_profile(profile), m_messages(messages), m_sampleDataDir(std::move(sampleDataDir))
{
    ReadDirectorySettings();
    if (!m_database->IsOpen(Category::stallion))
        ShowDirectoryMessage();
}

CPedigreeDoc::~CPedigreeDoc() = default;

void CPedigreeDoc::ShowDirectoryMessage()
{
    std::string text = FixedSjis(kDirectoryErrorText);
    // A newcomer's empty folder, not a damaged database: point to the sample.
    // The folder as the file system names it: a "\\" would show as "¥" in a
    // Japanese font.
    if (!m_sampleDataDir.empty() && !m_database->HasDataFiles())
        text.append("\n")
            .append(FixedSjis(kSampleLineStart))
            .append(Utf8ToSjisLossy(MapWindowsPath(m_sampleDataDir).string()))
            .append(FixedSjis(kSampleLineEnd));
    m_messages.MessageBox(text, FixedSjis(kDirectoryErrorCaption), MB_ICONEXCLAMATION | MB_OK);
}

void CPedigreeDoc::ReadDirectorySettings()
{
    // Only the built-in defaults are written back, so that a first start
    // leaves both keys in the profile; a profile that cannot be written does
    // not stop the start.
    std::string dataDir = m_profile.GetPath(kEnvironSection, kDataDirKey, kDefaultDataDir);
    if (dataDir == kDefaultDataDir)
        m_profile.WritePath(kEnvironSection, kDataDirKey, kDefaultDataDir);
    m_textDir = m_profile.GetPath(kEnvironSection, kTextDirKey, kDefaultTextDir);
    if (m_textDir == kDefaultTextDir)
        m_profile.WritePath(kEnvironSection, kTextDirKey, kDefaultTextDir);
    m_database = std::make_shared<const CHorseDatabase>(std::move(dataDir));
}

void CPedigreeDoc::ReopenHorseFiles(const std::string& dataDir, const std::string& textDir)
{
    // Opened before the old one closes: dataDir may be the old one's own.
    auto reopened = std::make_shared<const CHorseDatabase>(dataDir);
    m_textDir = textDir;
    m_database = std::move(reopened);
    m_inbreedingMemo.clear();
    m_allGenerationsMemo.clear();
}

long CPedigreeDoc::RecordOffsetIn(int category, long number) const
{
    const std::optional<Category> file = FileOf(category);
    return file ? static_cast<long>(HorseRef{*file, m_database->RecordByNumber(*file, number)}.Offset()) : 0;
}

std::string CPedigreeDoc::RecordName(int category, long offset) const
{
    const std::optional<Category> file = FileOf(category);
    if (!file)
        return {};
    return std::string(m_database->StoredName(HorseRef::AtOffset(*file, static_cast<std::uint32_t>(offset))));
}

namespace {

long FillCandidates(const CHorseDatabase& database, Category category, const NameLookupResult& result,
                    IListBox& candidateList)
{
    std::array<char, kNameFieldSize> buffer;
    for (const NearName& near : result.nearNames)
        candidateList.AddItem(database.NearNameText(category, near, buffer), HorseRef{category, near.record}.Offset());
    return static_cast<long>(HorseRef{category, result.match}.Offset());
}

}  // namespace

long CPedigreeDoc::FindHorse(int category, const std::string& name, IListBox& candidateList) const
{
    const std::optional<Category> file = FileOf(category);
    if (!file)
        return 0;
    return FillCandidates(*m_database, *file, m_database->FindHorse(*file, name), candidateList);
}

long CPedigreeDoc::FindTypedHorse(int category, const std::string& typed, IListBox& candidateList,
                                  std::string* foundName) const
{
    const std::optional<Category> file = FileOf(category);
    if (!file)
        return 0;
    const NameLookupResult result = m_database->FindTypedHorse(*file, typed);
    if (result.match != 0 && foundName != nullptr)
        *foundName = result.matchedName;
    return FillCandidates(*m_database, *file, result, candidateList);
}

// --- pedigree and history ---

void CPedigreeDoc::SetTopic(int topicCategory, CPedigree pedigree)
{
    m_pedigree = std::move(pedigree);
    m_crosses.reset();
    m_topicCategory = topicCategory;
    m_historyCategories.push_back(static_cast<std::uint8_t>(topicCategory));
    m_historyOffsets.push_back(m_pedigree.offsets[0]);
    m_historyNames.push_back(m_pedigree.names[0]);
    m_historyMatings.emplace_back(topicCategory == kTrialMating ? m_matingSire : 0,
                                  topicCategory == kTrialMating ? m_matingDam : 0);
}

void CPedigreeDoc::BuildPedigree(int category, long offset, int generations)
{
    const std::optional<Category> file = FileOf(category);
    if (!file)
        return;
    // Built whole before anything changes: a file error part way through
    // leaves the pedigree and the history as they were.
    SetTopic(category, ::BuildPedigree(*m_database, HorseRef::AtOffset(*file, static_cast<std::uint32_t>(offset)),
                                       generations));
}

void CPedigreeDoc::BuildTrialMating(long sireOffset, long damOffset, int generations)
{
    CPedigree foal = BuildFoalPedigree(*m_database, static_cast<std::uint32_t>(sireOffset) / kRecordSize,
                                       static_cast<std::uint32_t>(damOffset) / kRecordSize, generations);
    m_matingSire = static_cast<std::uint32_t>(sireOffset);
    m_matingDam = static_cast<std::uint32_t>(damOffset);
    SetTopic(kTrialMating, std::move(foal));
}

void CPedigreeDoc::MoveTopicTo(int slot)
{
    const std::uint32_t offset = m_pedigree.offsets.at(static_cast<std::size_t>(slot));
    BuildPedigree(CategoryIndex(CPedigree::SlotCategory(slot)), static_cast<long>(offset));
    UpdateAllViews();
}

void CPedigreeDoc::BuildTopic(int category, long offset, int generations)
{
    if (category == kTrialMating)
        BuildTrialMating(m_matingSire, m_matingDam, generations);
    else
        BuildPedigree(category, offset, generations);
}

void CPedigreeDoc::ClearHistory()
{
    m_historyCategories.clear();
    m_historyOffsets.clear();
    m_historyNames.clear();
    m_historyMatings.clear();
}

void CPedigreeDoc::PopHistory()
{
    if (m_historyOffsets.empty())
        return;
    m_historyCategories.pop_back();
    m_historyOffsets.pop_back();
    m_historyNames.pop_back();
    if (!m_historyMatings.empty())
        m_historyMatings.pop_back();
}

void CPedigreeDoc::OpenPedigree(int category, long offset, int generations)
{
    KeepStateOnFailure([&] {
        ClearHistory();
        BuildPedigree(category, offset, generations);
    });
    UpdateAllViews();
}

void CPedigreeDoc::OpenTrialMating(long sireOffset, long damOffset, int generations)
{
    KeepStateOnFailure([&] {
        ClearHistory();
        BuildTrialMating(sireOffset, damOffset, generations);
    });
    UpdateAllViews();
}

void CPedigreeDoc::MoveTopicToTrialMating(long sireOffset, long damOffset)
{
    KeepStateOnFailure([&] { BuildTrialMating(sireOffset, damOffset, Generations()); });
    UpdateAllViews();
}

void CPedigreeDoc::MoveTopicToHorse(const HorseRef& horse)
{
    BuildPedigree(CategoryIndex(horse.category), static_cast<long>(horse.Offset()));
    UpdateAllViews();
}

void CPedigreeDoc::StepBack()
{
    const std::size_t n = m_historyCategories.size();
    if (n < 2)
        return;
    const int category = m_historyCategories[n - 2];
    const long offset = static_cast<long>(m_historyOffsets[n - 2]);
    const auto mating = n - 2 < m_historyMatings.size() ? m_historyMatings[n - 2] : std::pair<std::uint32_t, std::uint32_t>{};
    KeepStateOnFailure([&] {
        // The build appends the previous topic again.
        PopHistory();
        PopHistory();
        if (category == kTrialMating && mating.first != 0 && mating.second != 0)
            BuildTrialMating(mating.first, mating.second, Generations());
        else
            BuildTopic(category, offset, Generations());
    });
    UpdateAllViews();
}

const std::vector<CCrossEntry>& CPedigreeDoc::Crosses() const
{
    if (!m_crosses)
        m_crosses = ComputeCrosses(m_pedigree);
    return *m_crosses;
}

CPedigreeDoc::TopicState CPedigreeDoc::SaveTopicState() const
{
    return {m_pedigree,    m_topicCategory,  m_historyCategories, m_historyOffsets,
            m_historyNames, m_historyMatings, m_matingSire,        m_matingDam};
}

void CPedigreeDoc::RestoreTopicState(TopicState&& state)
{
    m_pedigree = std::move(state.pedigree);
    m_crosses.reset();
    m_topicCategory = state.topicCategory;
    m_historyCategories = std::move(state.historyCategories);
    m_historyOffsets = std::move(state.historyOffsets);
    m_historyNames = std::move(state.historyNames);
    m_historyMatings = std::move(state.historyMatings);
    m_matingSire = state.matingSire;
    m_matingDam = state.matingDam;
}
