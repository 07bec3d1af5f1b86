// The chart's logical space and the sizes and colours that its parts share.
// Constants only; the view draws with them.
#pragma once

#include "Geometry.h"

namespace chart {

// The client area is always this many logical units, y growing upwards from
// 0 at the top edge to -kHeight at the bottom edge.
constexpr int kWidth = 2000;
constexpr int kHeight = 2048;
// Five columns of ancestors, one per generation.
constexpr int kColumns = 5;
constexpr int kColumnWidth = kWidth / kColumns;
// Height of every text and of the box a name stands in.
constexpr int kTextHeight = 102;
// Width of the box a name stands in, inside its column.
constexpr int kNameBoxWidth = 380;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

}  // namespace chart
