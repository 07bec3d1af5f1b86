// The part of a list box that the document fills: candidate and offspring
// lists. The dialogs' real list boxes and the command-line tool implement it.
#pragma once

#include "WinTypes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IListBox {
public:
    virtual ~IListBox() = default;
    // Appends a Shift-JIS text and returns the new item's index.
    virtual int AddString(std::string_view text) = 0;
    // Attaches 32-bit data to the item at index.
    virtual void SetItemData(int index, DWORD data) = 0;
};

// A list box without a window, for programs that print the list.
class CItemList : public IListBox {
public:
    struct Item {
        std::string text;
        DWORD data = 0;
    };

    int AddString(std::string_view text) override;
    void SetItemData(int index, DWORD data) override;

    const std::vector<Item>& Items() const { return m_items; }
    void ResetContent() { m_items.clear(); }

private:
    std::vector<Item> m_items;
};
