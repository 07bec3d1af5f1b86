/*
 * Turns a horse's byte offset into a record index and looks up its copied parents; a category or
 * offset outside the table gives {0, 0}.
 */
#include "ParentTable.h"

#include "RecordLayout.h"

CParentTable::Parents CParentTable::Of(const HorseId& horse) const
{
    if (horse.category < 0 || horse.category >= static_cast<int>(m_byRecord.size()) ||
        horse.offset % record_layout::kRecordSize != 0)
        return {0, 0};
    const std::vector<Parents>& records = m_byRecord[static_cast<std::size_t>(horse.category)];
    const std::size_t index = horse.offset / record_layout::kRecordSize;
    return index < records.size() ? records[index] : Parents{0, 0};
}
