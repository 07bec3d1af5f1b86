// Points, sizes, rectangles and colours in the Windows manner: integer
// coordinates, rectangles with right and bottom exclusive.
#pragma once

#include <cstdint>

using COLORREF = std::uint32_t;

// Packs red into the lowest byte, so RGB(1, 2, 3) is 0x030201. The masks keep a channel out of its
// neighbours' bits: 256 wraps to 0 and -1 to 255 instead of being clamped.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// Undoes RGB's packing; bits above the third byte are ignored.
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const CPoint&) const = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
    constexpr bool operator==(const CSize&) const = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // As right is exclusive, no 1 is added: CRect(100, 100, 800, 600) is 700 wide and 500 high.
    // Nothing reorders the edges, so a right edge below left gives a negative width.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool operator==(const CRect&) const = default;
};
