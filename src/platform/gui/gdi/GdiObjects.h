// Drawing objects that a device context selects: pens, solid brushes and
// fonts. They hold their attributes only; the device context turns them into
// Qt pens, brushes and fonts at the scale of its mapping when it draws.
#pragma once

#include "Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

class CDC;

using BYTE = std::uint8_t;

constexpr int PS_SOLID = 0;
constexpr int PS_DOT = 2;

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE SHIFTJIS_CHARSET = 128;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;

constexpr BYTE DEFAULT_PITCH = 0x00;
constexpr BYTE VARIABLE_PITCH = 0x02;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_SWISS = 0x20;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int NULL_BRUSH = 5;
constexpr int BLACK_PEN = 7;
constexpr int SYSTEM_FONT = 13;

// Base of the drawing objects. An object remembers the device contexts it is
// selected into: DeleteObject refuses while it is selected (it returns false
// and the object stays whole), and destroying a selected object makes those device contexts fall
// back to their stock object, so no device context is left pointing at freed
// memory. Objects cannot be copied.
class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    bool IsCreated() const { return m_created; }
    bool IsSelected() const { return !m_selectedIn.empty(); }
    // False, and nothing happens, while the object is selected into a device
    // context, when it was never created, or for a stock object.
    bool DeleteObject();

protected:
    // Creating an object anew forgets its old attributes; a selected object
    // cannot be created anew.
    bool BeginCreate();
    // Every derived destructor calls this first, while the object is whole.
    void ReleaseSelections();

private:
    friend class CDC;
    friend CGdiObject* GetStockObject(int index);
    void Attach(CDC* dc);
    void Detach(CDC* dc);

    bool m_created = false;
    bool m_stock = false;
    std::vector<CDC*> m_selectedIn;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    ~CPen() override;

    // Width in logical units, scaled by the mapping's x ratio when drawn; a
    // width of 0 or 1 draws one pixel. PS_DOT (3 pixels on, 3 off) stays one
    // pixel wide whatever the width, so its pattern shows at any window size.
    bool CreatePen(int style, int width, COLORREF color);

    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }

private:
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = RGB(0, 0, 0);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    ~CBrush() override;

    bool CreateSolidBrush(COLORREF color);

    // Only the stock NULL_BRUSH is hollow: it fills nothing.
    bool IsHollow() const { return m_hollow; }
    COLORREF Color() const { return m_color; }

private:
    friend CGdiObject* GetStockObject(int index);
    COLORREF m_color = RGB(255, 255, 255);
    bool m_hollow = false;
};

// The attributes a font is created with, in CreateFont's order.
struct LogicalFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_DONTCARE;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE strikeOut = 0;
    BYTE charSet = ANSI_CHARSET;
    BYTE outPrecision = OUT_DEFAULT_PRECIS;
    BYTE clipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE quality = DEFAULT_QUALITY;
    BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::string faceName;  // Shift-JIS

    bool operator==(const LogicalFont&) const = default;
};

// A font by its creation attributes. Height in logical units: positive is the
// cell height (ascent plus descent, so a font of height 102 fills a 102-unit
// box), negative the character height (the em size), 0 a default size.
// Width 0 keeps the face's own proportions; a width in logical units sets the
// average character width. Escapement and orientation are kept but text is
// always drawn horizontally; the precisions are kept and have no effect.
class CFont : public CGdiObject {
public:
    CFont() = default;
    ~CFont() override;

    bool CreateFont(int height, int width, int escapement, int orientation, int weight,
                    BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                    BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const std::string& faceName);

    const LogicalFont& GetLogFont() const { return m_font; }

private:
    LogicalFont m_font;
};

// The shared stock object for an index above (never deleted), or nullptr.
// The system font is the Japanese system's: a Gothic face at a default size.
CGdiObject* GetStockObject(int index);
