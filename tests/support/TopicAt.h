// The tests name horses by category number and record offset, as their
// fixtures find them; these turn such a pair into the document's types.
#pragma once

#include "PedigreeDoc.h"

#include <cstdint>

inline HorseRef HorseAt(int category, long offset)
{
    return HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(offset));
}

inline TrialMating MatingAt(long sireOffset, long damOffset)
{
    return {HorseAt(0, sireOffset), HorseAt(1, damOffset)};
}

// The number the report's header line and the status bar give the topic:
// its file's category, 3 for a trial mating's foal.
constexpr int kTrialMatingTopic = 3;
inline int TopicCategoryOf(const CPedigreeDoc& doc)
{
    if (doc.IsTrialMating())
        return kTrialMatingTopic;
    return CategoryIndex(doc.TopicHorse().value_or(HorseRef{}).category);
}

// The offset of the horse bearing number, or 0 when none does (which is
// also the offset of record 0).
inline long RecordOffsetIn(const CPedigreeDoc& doc, int category, long number)
{
    const std::optional<HorseRef> horse = doc.HorseNumbered(static_cast<Category>(category), number);
    return horse ? static_cast<long>(horse->Offset()) : 0;
}
