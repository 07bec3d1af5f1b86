// A device context over QPainter: draws with selected pens, brushes and fonts
// on any QPaintDevice (a widget inside its paint event, an image, an SVG or
// PDF file, a printer), in logical coordinates mapped to device pixels by the
// context's own integer mapping. The thinnest line is one pixel of a 96 dpi
// screen, so wider in pixels on a device of a higher resolution. Text comes in as Shift-JIS. Holds no window and no clipping of its
// own beyond what a single call asks for.
#pragma once

#include "CoordinateMapping.h"
#include "GdiObjects.h"
#include "Geometry.h"
#include "WinTypes.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <deque>
#include <functional>
#include <string_view>
#include <utility>

class QPaintDevice;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_SINGLELINE = 0x0020;

class CDC {
public:
    // Begins painting on the device; the device must outlive the context.
    // A new context has MM_TEXT, the black pen, the white brush, the system
    // font, black text on an opaque white background.
    explicit CDC(QPaintDevice* device);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    // Deselects every object and ends painting.
    ~CDC();

    QPaintDevice* GetDevice() const { return m_device; }
    // False when the device refused painting (a printer or file that cannot be written).
    bool IsPainting() const { return m_painter.isActive(); }
    // Told every line of text as it is drawn, with the device rectangle it is
    // clipped to (null when unclipped): for a device that cannot clip by itself.
    using TextListener = std::function<void(const QString& text, const QRect* clip)>;
    void SetTextListener(TextListener listener) { m_textListener = std::move(listener); }

    // Mapping.
    int SetMapMode(int mode);
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    CPoint SetViewportOrg(int x, int y);

    void LPtoDP(CPoint* points, int count = 1) const;
    // A logical rectangle as the device pixels it covers: normalized, right
    // and bottom exclusive, as rectangles are filled.
    CRect LPtoDeviceRect(const CRect& rect) const;
    // True on a device that keeps only the pixels painted (a window, an image,
    // a pixmap): there what is painted over leaves no trace.
    bool PaintsPixels() const;

    // Objects. Each returns the object of that kind selected until now (a
    // stock object at first), to be selected again before deleting the new one.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    // Returns the replaced object of the stock object's kind, or nullptr for
    // an unknown index.
    CGdiObject* SelectStockObject(int index);
    CFont* GetCurrentFont() const { return m_font; }

    // The colour that text cells (in OPAQUE mode) and ETO_OPAQUE rectangles
    // are filled with, and the background mode; each returns the previous value.
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);

    // Lines with the selected pen, from the current position; the end point
    // itself is not drawn.
    CPoint MoveTo(int x, int y);
    bool LineTo(int x, int y);

    // Outline with the pen, inside with the brush. Corners convert to device
    // pixels; the figure covers the left and top pixel columns and rows and
    // stops before the right and bottom ones, whichever way y grows.
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const CRect& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    // Fills without outline, right and bottom exclusive in the same way.
    void FillRect(const CRect* rect, CBrush* brush);

    // Text with its top-left corner at (x, y), in the selected font, black; in
    // OPAQUE mode the text cell is first filled with the background colour.
    bool TextOut(int x, int y, std::string_view sjis);
    // ETO_OPAQUE fills the rectangle with the background colour, ETO_CLIPPED
    // clips the text to it; rect may be nullptr when neither is given.
    bool ExtTextOut(int x, int y, UINT options, const CRect* rect, std::string_view sjis);
    // Text aligned in a rectangle and clipped to it, drawn as given: an '&'
    // is an '&' (horse names hold them). Without DT_SINGLELINE the text breaks
    // at line feeds. Returns the text's height in logical units.
    int DrawText(std::string_view sjis, CRect* rect, UINT format);
    // Width and height of a single line in logical units (always positive).
    CSize GetTextExtent(std::string_view sjis) const;

    // The Qt font that text is drawn with now, at the device size the
    // mapping gives to the selected font.
    QFont CurrentQtFont() const;

private:
    friend class CGdiObject;
    void ForgetObject(CGdiObject* object);
    template <class T>
    T* Select(T*& slot, T* object);

    // A logical rectangle as device pixels, right and bottom exclusive.
    QRect DeviceRect(int left, int top, int right, int bottom) const;
    QPen QtPen() const;
    // The selected font is found again among those realized before.
    void InvalidateFont() { m_currentFont = kNoFont; }
    // A font as realized for this device at a mapped size: a chart switches
    // between two fonts for every name, and realizing one asks the font
    // database each time.
    struct RealizedFont {
        LogicalFont logical;
        int deviceHeight;
        int deviceWidth;
        QFont font;
        QFontMetrics metrics;
    };
    static constexpr std::size_t kNoFont = static_cast<std::size_t>(-1);
    const RealizedFont& Realized() const;
    // Draws one line with its top-left at a device point, in OPAQUE mode on
    // its cell filled with the background colour unless the caller filled it.
    void DrawTextLine(QPoint topLeft, const QString& text, bool cellFilled = false);

    QPaintDevice* m_device;
    QPainter m_painter;
    CCoordinateMapping m_mapping;
    CPen* m_pen;
    CBrush* m_brush;
    CFont* m_font;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    int m_thinnestLine;  // device pixels
    CPoint m_position;
    mutable std::deque<RealizedFont> m_realizedFonts;
    mutable std::size_t m_currentFont = kNoFont;  // index in m_realizedFonts
    std::size_t m_painterFont = kNoFont;          // the font the painter was last given
    TextListener m_textListener;
};
