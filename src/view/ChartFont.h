// The chart's font: created at once from a height in logical units, a face
// and a character set, deleted with the object. Also the rule that chooses
// the Japanese or the Latin font for a name.
#pragma once

#include "GdiObjects.h"

#include <string>
#include <string_view>

// The faces the chart uses when the profile names none (UTF-8; FixedSjis
// gives the profile's Shift-JIS form).
constexpr std::string_view kDefaultLatinFace = "Arial";
constexpr std::string_view kDefaultJapaneseFace = "ＭＳ 明朝";

class CChartFont : public CFont {
public:
    // Normal weight, no style, default precisions and quality, any pitch of
    // the Swiss family; height as CFont reads it (positive: cell height).
    CChartFont(int height, std::string faceName, BYTE charSet);
    ~CChartFont() override;
};

// True when the Shift-JIS name is drawn with the Japanese font: it begins
// with a half-width katakana ｱ to ﾝ (0xB1..0xDD), or the byte before its last
// one is not printable ASCII (so a name ending in a double-byte character
// passes). A name shorter than two bytes passes only by its first byte.
bool IsJapaneseName(std::string_view name);
