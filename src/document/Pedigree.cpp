/*
 * Builds a horse's ancestor tree as parallel arrays with one entry per slot, and keeps the history
 * of topics. Builds end in BuildSlots, which reads the records through ReadSlot, appends one
 * history entry and marks repeated ancestors. Apart from the topic at slot 0, odd slots are sires
 * and even slots dams. m_category is working state that ReadSlot both reads and overwrites, so it
 * is set before each read. Steps that change several members run under KeepStateOnFailure, which
 * puts the earlier state back when something throws.
 */
#include "PedigreeDoc.h"

#include "RecordLayout.h"
#include "ShiftJis.h"

#include <algorithm>

using namespace record_layout;

// Adds up a full tree, 1 + 2 + 4 and so on: five generations give 2^6 - 1 = 63 slots.
int CPedigreeDoc::SlotCountFor(int generations)
{
    return (1 << (generations + 1)) - 1;
}

namespace {

constexpr std::string_view kMatingSign = " × ";

}  // namespace

void CPedigreeDoc::BuildPedigree(int category, long offset, int generations)
{
    // This also keeps out kTrialMating, which BuildSlots would take for a foal, ignoring offset.
    if (!IsCategory(category))
        return;
    BuildSlots(category, offset, generations);
}

void CPedigreeDoc::BuildTrialMating(long sireOffset, long damOffset, int generations)
{
    // BuildSlots takes the parents from the members, so they are set first. Its own guard starts
    // only after that, hence this outer one, which also brings back the previous couple.
    KeepStateOnFailure([&] {
        m_matingSire = static_cast<std::uint32_t>(sireOffset);
        m_matingDam = static_cast<std::uint32_t>(damOffset);
        BuildSlots(kTrialMating, 0, generations);
    });
}

void CPedigreeDoc::BuildSlots(int topicCategory, long offset, int generations)
{
    // A file error part way through must not leave arrays of unequal length
    // for the chart to draw from, nor a history entry without its pedigree.
    KeepStateOnFailure([&] {
        const bool trialMating = topicCategory == kTrialMating;
        m_generations = std::clamp(generations, kMinGenerations, kMaxGenerations);
        m_topicCategory = topicCategory;
        m_slotNames.clear();
        m_slotOffsets.clear();
        m_slotNumbers.clear();
        m_slotRepeated.clear();

        if (trialMating) {
            // The foal has no record: its name follows from its parents' below.
            m_slotOffsets = {0, m_matingSire, m_matingDam};
            // These placeholders keep the arrays in step, so that the push_back for slot 1 lands
            // at index 1.
            m_slotNames.emplace_back();
            m_slotNumbers.push_back(0);
        } else {
            m_category = topicCategory;
            m_slotOffsets.push_back(static_cast<std::uint32_t>(offset));
            ReadSlot(0, false);
            FixRomanSuffix(0);
        }

        // Generation g is read as 2^(g-1) sire-dam pairs in slot order; each
        // slot appends its own parents, which become slots 2k+1 and 2k+2.
        int slot = 1;
        // Reading in slot order makes the appended parents line up: g = 2 reads slots 3 to 6,
        // whose parents land at 7 to 14.
        for (int g = 1; g <= m_generations; ++g) {
            for (int pair = 0; pair < (1 << (g - 1)); ++pair) {
                for (int side = 0; side < 2; ++side) {
                    // Chosen anew for each slot, because ReadSlot leaves m_category at 1 after
                    // appending parents.
                    m_category = side;
                    ReadSlot(slot, g == m_generations);
                    FixRomanSuffix(slot);
                    ++slot;
                }
            }
        }
        if (trialMating)
            m_slotNames[0] = m_slotNames[1] + FixedSjis(kMatingSign) + m_slotNames[2];
        // A foal's entry holds offset 0, so returning to it depends on m_matingSire and
        // m_matingDam.
        m_historyCategories.push_back(static_cast<std::uint8_t>(m_topicCategory));
        m_historyOffsets.push_back(m_slotOffsets[0]);
        m_historyNames.push_back(m_slotNames[0]);
        MarkRepeatedAncestors();
    });
}

void CPedigreeDoc::MoveTopicTo(int slot)
{
    // at() throws for a slot beyond the tree, before anything has changed.
    const std::uint32_t offset = m_slotOffsets.at(static_cast<std::size_t>(slot));
    BuildPedigree(slot % 2 == 1 ? 0 : 1, static_cast<long>(offset));
}

void CPedigreeDoc::BuildTopic(int category, long offset, int generations)
{
    if (category == kTrialMating)
        BuildTrialMating(m_matingSire, m_matingDam, generations);
    else
        BuildPedigree(category, offset, generations);
}

// Expects m_category to name the slot's file. The last generation appends no parents, which leaves
// as many offsets as names.
void CPedigreeDoc::ReadSlot(int slot, bool last)
{
    const std::uint32_t offset = m_slotOffsets[static_cast<size_t>(slot)];
    // Bytes 2 to 39 of the record in one read.
    unsigned char bytes[kRecordSize - kNameLengthField];
    ReadAt(m_category, offset + kNameLengthField, bytes, sizeof bytes);
    // Lets offsets counted from the record's start index a buffer that begins at kNameLengthField.
    auto field = [&bytes](std::uint32_t recordOffset) { return bytes + recordOffset - kNameLengthField; };

    // The length byte comes from the file and could be as high as 255; the cap keeps the read
    // inside the name field.
    const size_t length = std::min<size_t>(*field(kNameLengthField), kNameFieldSize);
    const std::string name(reinterpret_cast<const char*>(field(kNameField)), length);
    m_slotNames.push_back(FormatHorseName(name));
    m_slotNumbers.push_back(static_cast<std::uint16_t>(Int16At(field(kDisplayNumberField))));
    if (last)
        return;
    m_category = 0;
    m_slotOffsets.push_back(static_cast<std::uint32_t>(RecordOffset(Int16At(field(kSireField)))));
    m_category = 1;
    m_slotOffsets.push_back(static_cast<std::uint32_t>(RecordOffset(Int16At(field(kDamField)))));
}

void CPedigreeDoc::MarkRepeatedAncestors()
{
    const size_t n = static_cast<size_t>(SlotCountFor(m_generations));
    m_slotRepeated.assign(n, 0);
    // Sires are compared with sires and dams with dams: slots of one parity.
    for (size_t i = 1; i < n; ++i) {
        if (m_slotRepeated[i] != 0)
            continue;
        const std::string& name = m_slotNames[i];
        // Unknown ancestors share one placeholder name, which does not make them the same horse.
        if (name == kUnknownHorse)
            continue;
        for (size_t j = i + 2; j < n; j += 2) {
            if (m_slotNames[j] == name)
                m_slotRepeated[i] = m_slotRepeated[j] = 1;
        }
    }
}

void CPedigreeDoc::ClearHistory()
{
    m_historyCategories.clear();
    m_historyOffsets.clear();
    m_historyNames.clear();
}

void CPedigreeDoc::PopHistory()
{
    // pop_back on an empty vector is undefined behaviour.
    if (m_historyOffsets.empty())
        return;
    m_historyCategories.pop_back();
    m_historyOffsets.pop_back();
    m_historyNames.pop_back();
}

void CPedigreeDoc::OpenPedigree(int category, long offset)
{
    KeepStateOnFailure([&] {
        ClearHistory();
        BuildPedigree(category, offset);
    });
    ClearCrosses();
}

void CPedigreeDoc::OpenTrialMating(long sireOffset, long damOffset, int generations)
{
    KeepStateOnFailure([&] {
        ClearHistory();
        BuildTrialMating(sireOffset, damOffset, generations);
    });
    ClearCrosses();
}

void CPedigreeDoc::StepBack()
{
    const std::size_t n = m_historyCategories.size();
    // The last entry is the current topic, so going back takes at least two.
    if (n < 2)
        return;
    const int category = m_historyCategories[n - 2];
    const long offset = static_cast<long>(m_historyOffsets[n - 2]);
    KeepStateOnFailure([&] {
        // The build appends the previous topic again.
        PopHistory();
        PopHistory();
        BuildTopic(category, offset, m_generations);
    });
}

std::string CPedigreeDoc::RecordName(int category, long offset)
{
    return ReadNameAt(category, static_cast<std::uint32_t>(offset));
}

CPedigreeDoc::PedigreeState CPedigreeDoc::SavePedigreeState() const
{
    // The values are matched by position and must follow the member order of PedigreeState.
    return {m_slotNames,      m_slotNumbers,  m_slotOffsets,  m_slotRepeated,      m_topicCategory,
            m_generations,    m_category,     m_historyCategories, m_historyOffsets, m_historyNames,
            m_matingSire,     m_matingDam};
}

void CPedigreeDoc::RestorePedigreeState(PedigreeState&& state)
{
    // Moving the arrays back avoids copying them while an exception is under way.
    m_slotNames = std::move(state.slotNames);
    m_slotNumbers = std::move(state.slotNumbers);
    m_slotOffsets = std::move(state.slotOffsets);
    m_slotRepeated = std::move(state.slotRepeated);
    m_topicCategory = state.topicCategory;
    m_generations = state.generations;
    m_category = state.category;
    m_historyCategories = std::move(state.historyCategories);
    m_historyOffsets = std::move(state.historyOffsets);
    m_historyNames = std::move(state.historyNames);
    m_matingSire = state.matingSire;
    m_matingDam = state.matingDam;
}
