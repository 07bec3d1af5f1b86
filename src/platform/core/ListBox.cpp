#include "ListBox.h"

int CItemList::AddString(std::string_view text)
{
    m_items.push_back({std::string(text), 0});
    return static_cast<int>(m_items.size()) - 1;
}

void CItemList::SetItemData(int index, DWORD data)
{
    // Like a list box, an index that names no item changes nothing.
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[static_cast<size_t>(index)].data = data;
}
