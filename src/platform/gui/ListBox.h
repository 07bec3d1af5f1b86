// The part of a list box that a dialog fills with many items at once:
// candidate and offspring lists. The dialogs' real list boxes implement it.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IListBox {
public:
    virtual ~IListBox() = default;
    // Appends a Shift-JIS text and returns the new item's index.
    virtual int AddString(std::string_view text) = 0;
    // Attaches 32-bit data to the item at index.
    virtual void SetItemData(int index, DWORD data) = 0;
    // AddString and SetItemData in one call, for lists of thousands of items.
    virtual void AddItem(std::string_view text, DWORD data) { SetItemData(AddString(text), data); }
};

// The items of a list, kept without a window: the store of the dialogs'
// list boxes, and a list a program reads back. The texts
// are kept in blocks that never move, so that the items are small, their
// views stay valid as the list grows, and a list of thousands of candidates
// costs no allocation per item.
class CItemList : public IListBox {
public:
    struct Item {
        std::string_view text;
        DWORD data = 0;
    };

    int AddString(std::string_view text) override;
    void SetItemData(int index, DWORD data) override;
    void AddItem(std::string_view text, DWORD data) override;

    const std::vector<Item>& Items() const { return m_items; }
    void ResetContent();

private:
    // Room for the next text, in the last block or a new one.
    char* Reserve(std::size_t size);

    std::vector<Item> m_items;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
};
