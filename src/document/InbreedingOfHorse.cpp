#include "PedigreeDoc.h"

#include "RecordLayout.h"

using namespace record_layout;

std::pair<std::uint32_t, std::uint32_t> CPedigreeDoc::ParentsOf(const HorseId& horse)
{
    unsigned char parents[kDamField + 2 - kSireField];
    ReadAt(horse.category, horse.offset + kSireField, parents, sizeof parents);
    const int selector = m_category;
    m_category = 0;
    const auto sire = static_cast<std::uint32_t>(RecordOffset(Int16At(parents)));
    m_category = 1;
    const auto dam = static_cast<std::uint32_t>(RecordOffset(Int16At(parents + 2)));
    m_category = selector;
    return {sire, dam};
}

CInbreeding CPedigreeDoc::InbreedingOf(int category, long offset, int generations)
{
    const HorseId horse{category, static_cast<std::uint32_t>(offset)};
    const auto [sire, dam] = ParentsOf(horse);
    return CInbreeding(horse, sire, dam, generations, [this](const HorseId& h) { return ParentsOf(h); });
}

std::string CPedigreeDoc::HorseDisplayName(const HorseId& horse)
{
    return FormatHorseName(ReadNameAt(horse.category, horse.offset));
}
