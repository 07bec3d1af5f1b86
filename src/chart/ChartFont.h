// The chart's font: created at once from a height in logical units, a face
// and a character set, deleted with the object. Also the rule that chooses
// the Japanese or the Latin font for a name.
#pragma once

#include "GdiObjects.h"

#include <memory>
#include <string>
#include <string_view>

class CDC;

// The faces the chart uses when the profile names none (UTF-8; FixedSjis
// gives the profile's Shift-JIS form).
constexpr std::string_view kDefaultLatinFace = "Arial";
constexpr std::string_view kDefaultJapaneseFace = "ＭＳ 明朝";

class CChartFont : public CFont {
public:
    // Normal weight, no style, default precisions and quality, any pitch of
    // the Swiss family; height as CFont reads it (positive: cell height).
    // width, when not 0, is the average character width in logical units:
    // a narrower or wider stretch of the same face.
    CChartFont(int height, std::string faceName, BYTE charSet, int width = 0);
    ~CChartFont() override;
};

// The narrowest a condensed name is drawn: 60 % of the face's own width.
constexpr double kMinNameStretch = 0.6;

// For a text wider than room (logical units) in the font selected into pDC
// (selected, a font of the chart), a condensed stretch of that font in which
// it fits, or at its narrowest kMinNameStretch; nothing when it fits as it
// is. Measured on pDC, so each device condenses by what it shows.
std::unique_ptr<CChartFont> CondensedToFit(CDC* pDC, const CFont& selected, std::string_view sjisText, int room);

// True when the Shift-JIS name is drawn with the Japanese font: it begins
// with a half-width katakana ｱ to ﾝ (0xB1..0xDD), or the byte before its last
// one is not printable ASCII (so a name ending in a double-byte character
// passes). A name shorter than two bytes passes only by its first byte.
bool IsJapaneseName(std::string_view name);
