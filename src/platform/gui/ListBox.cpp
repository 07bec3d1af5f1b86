/*
 * Copies each text into character blocks and keeps per item only a view into them and its 32-bit
 * data. AddString goes through AddItem, which writes into the last block while that has room and
 * otherwise lets Reserve open a new one. The views stay valid until ResetContent or the list's
 * destruction frees the blocks.
 */
#include "ListBox.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kBlockSize = 16 * 1024;

}  // namespace

char* CItemList::Reserve(std::size_t size)
{
    // With 100 bytes left, a text of 101 bytes starts a new block and the 100 bytes stay unused,
    // since a text is never split.
    if (m_blocks.empty() || m_blockSize - m_blockUsed < size) {
        // A text longer than a block gets a block of its own size.
        m_blockSize = std::max(kBlockSize, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char* room = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += size;
    return room;
}

void CItemList::AddItem(std::string_view text, DWORD data)
{
    char* stored = m_blockSize - m_blockUsed >= text.size() && !m_blocks.empty()
                       ? m_blocks.back().get() + std::exchange(m_blockUsed, m_blockUsed + text.size())
                       : Reserve(text.size());
    if (!text.empty())
        std::memcpy(stored, text.data(), text.size());
    m_items.push_back({std::string_view(stored, text.size()), data});
}

int CItemList::AddString(std::string_view text)
{
    AddItem(text, 0);
    return static_cast<int>(m_items.size()) - 1;
}

void CItemList::SetItemData(int index, DWORD data)
{
    // Like a list box, an index that names no item changes nothing.
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_items[static_cast<size_t>(index)].data = data;
}

void CItemList::ResetContent()
{
    m_items.clear();
    m_blocks.clear();
    m_blockUsed = 0;
    m_blockSize = 0;
}
