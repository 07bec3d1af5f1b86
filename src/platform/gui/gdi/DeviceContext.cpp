/*
 * Draws lines, rectangles and Shift-JIS text through one QPainter, turning logical coordinates
 * into device pixels on the way. Drawing calls map their points with m_mapping, take colours and
 * pens from the selected objects, and draw nothing while the painter is inactive. Text is measured
 * and drawn with the font from Realized, which finds or makes the Qt font for the selected font at
 * its mapped size; a change of font, map mode or extent calls InvalidateFont so that the search
 * runs again. Attach and Detach keep each selected object's list of contexts in step with m_pen,
 * m_brush and m_font.
 */
#include "DeviceContext.h"

#include "FontMapper.h"
#include "ShiftJis.h"

#include <QPaintDevice>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QString ToQString(std::string_view sjis)
{
    return QString::fromStdString(SjisToUtf8(sjis));
}

// A length in logical units at least one pixel long once mapped, keeping its
// sign; 0 stays 0.
int MapSignedLength(int logical, int deviceMagnitude)
{
    if (logical == 0)
        return 0;
    // A height of -3 that maps to 0 pixels becomes -1, not 0, because RealizeFont would take 0 as
    // a request for the default size.
    const int device = std::max(1, deviceMagnitude);
    return logical < 0 ? -device : device;
}

// Pixels of the device per pixel of a 96 dpi screen, at least 1: the width of
// the thinnest line, so that a line on a 300 dpi page is as visible as on the
// screen.
int ScreenPixelWidth(const QPaintDevice* device)
{
    if (device == nullptr)
        return 1;
    // A 300 dpi page gives 300 / 96 = 3.125, so 3 pixels; 72 dpi gives 0.75, which rounds to 1.
    return std::max(1, static_cast<int>(std::lround(device->logicalDpiY() / 96.0)));
}

template <class T>
T* StockAs(int index)
{
    // The cast is unchecked, so the index must name a stock object of type T.
    return static_cast<T*>(GetStockObject(index));
}

}  // namespace

CDC::CDC(QPaintDevice* device)
    : m_device(device),
      m_pen(StockAs<CPen>(BLACK_PEN)),
      m_brush(StockAs<CBrush>(WHITE_BRUSH)),
      m_font(StockAs<CFont>(SYSTEM_FONT)),
      m_thinnestLine(ScreenPixelWidth(device))
{
    // Select is not used here because there is no earlier object to detach. Registering the
    // context lets an object that is destroyed while selected call ForgetObject.
    m_pen->Attach(this);
    m_brush->Attach(this);
    m_font->Attach(this);
    // Without a device the painter stays inactive, yet fonts can still be measured.
    if (m_device)
        m_painter.begin(m_device);
}

CDC::~CDC()
{
    // Objects may outlive the context, and the stock ones do, so their lists must not keep a
    // pointer to it.
    m_pen->Detach(this);
    m_brush->Detach(this);
    m_font->Detach(this);
    if (m_painter.isActive())
        m_painter.end();
}

// --- mapping ---------------------------------------------------------------

int CDC::SetMapMode(int mode)
{
    // Font heights and widths are mapped lengths, so a new scale may need another realized font.
    // Those already realized stay in m_realizedFonts and are found again when the old scale
    // returns.
    InvalidateFont();
    return m_mapping.SetMapMode(mode);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    InvalidateFont();
    return m_mapping.SetWindowExt(CSize(cx, cy));
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    InvalidateFont();
    return m_mapping.SetViewportExt(CSize(cx, cy));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Moving the origin shifts points but scales no length, so the current font stays valid.
    return m_mapping.SetViewportOrg(CPoint(x, y));
}

void CDC::LPtoDP(CPoint* points, int count) const
{
    for (int i = 0; i < count; ++i)
        points[i] = m_mapping.LPtoDP(points[i]);
}

CRect CDC::LPtoDeviceRect(const CRect& rect) const
{
    const QRect area = DeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    // QRect::right() is left + width - 1, so the exclusive edges are computed from the size: left
    // 10 and width 5 give right 15, not 14.
    return CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

bool CDC::PaintsPixels() const
{
    // Without a device the answer is false. ExtTextOut uses the result to decide whether a text
    // cell still needs its own fill.
    if (m_device == nullptr)
        return false;
    const int type = m_device->devType();
    return type == QInternal::Widget || type == QInternal::Image || type == QInternal::Pixmap;
}

// --- objects ---------------------------------------------------------------

template <class T>
T* CDC::Select(T*& slot, T* object)
{
    // A null or deleted object is refused and the present selection stays, so a slot never becomes
    // null.
    if (object == nullptr || !object->IsCreated())
        return nullptr;
    T* previous = slot;
    // Selecting the object that is already selected removes its entry and adds it back, leaving
    // one entry for this context.
    previous->Detach(this);
    object->Attach(this);
    slot = object;
    return previous;
}

CPen* CDC::SelectObject(CPen* pen)
{
    return Select(m_pen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return Select(m_brush, brush);
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* previous = Select(m_font, font);
    // A refused font leaves the selection as it was, so the realized font is still the right one.
    if (previous)
        InvalidateFont();
    return previous;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    CGdiObject* object = GetStockObject(index);
    // An unknown index gives a null object; each cast of it is null too, and the call falls
    // through to nullptr with nothing selected.
    if (auto* pen = dynamic_cast<CPen*>(object))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(object))
        return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(object))
        return SelectObject(font);
    return nullptr;
}

void CDC::ForgetObject(CGdiObject* object)
{
    // Going through SelectStockObject also detaches the object from this context, which shortens
    // its list and lets the loop in ReleaseSelections end.
    if (m_pen == object)
        SelectStockObject(BLACK_PEN);
    if (m_brush == object)
        SelectStockObject(WHITE_BRUSH);
    if (m_font == object)
        SelectStockObject(SYSTEM_FONT);
}

// --- colours ---------------------------------------------------------------

COLORREF CDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}

int CDC::SetBkMode(int mode)
{
    // An unknown mode changes nothing, and 0 is neither of the two modes, so callers can tell a
    // refusal from a previous value.
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    return std::exchange(m_bkMode, mode);
}

// --- lines and areas -------------------------------------------------------

QRect CDC::DeviceRect(int left, int top, int right, int bottom) const
{
    // The mapping may turn an axis round, so the corners are sorted after conversion. Corners
    // mapped to (10, 50) and (30, 20) give left 10, top 20, width 20 and height 30.
    const CPoint a = m_mapping.LPtoDP(CPoint(left, top));
    const CPoint b = m_mapping.LPtoDP(CPoint(right, bottom));
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    return QRect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

QPen CDC::QtPen() const
{
    QPen pen(ToQColor(m_pen->Color()));
    if (m_pen->Style() == PS_DOT) {
        // A dotted pen stays one screen pixel wide so that its pattern shows.
        // On a device of a higher resolution the width is in its pixels, not
        // cosmetic: a print preview scales the page down, and the line with it.
        pen.setWidth(m_thinnestLine);
        pen.setCosmetic(m_thinnestLine == 1);
        // Qt counts dashes in pen widths: a pen 1 pixel wide draws 3 pixels on and 3 off, one 3
        // pixels wide draws 9 on and 9 off.
        pen.setDashPattern(QList<qreal>{3, 3});
        return pen;
    }
    // A width of 0, or one that maps to less than the thinnest line, is raised to it.
    pen.setWidth(std::max(m_thinnestLine, m_mapping.LogicalToDeviceX(m_pen->Width())));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

CPoint CDC::MoveTo(int x, int y)
{
    // The position is kept in logical units and mapped only by LineTo, so a change of mapping in
    // between applies to the start point as well.
    return std::exchange(m_position, CPoint(x, y));
}

bool CDC::LineTo(int x, int y)
{
    const CPoint from = m_mapping.LPtoDP(m_position);
    const CPoint to = m_mapping.LPtoDP(CPoint(x, y));
    // The position moves even when nothing can be drawn, so a chain of LineTo calls keeps its
    // place.
    m_position = CPoint(x, y);
    if (!m_painter.isActive())
        return false;
    const QPen pen = QtPen();
    // Equal device points have no direction; returning here also keeps major, the divisor below,
    // from being 0.
    if (from == to)
        return true;
    m_painter.setPen(pen);
    if (pen.widthF() <= 1.0) {
        // A one-pixel line stops one pixel short of its end point.
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        const int major = std::max(std::abs(dx), std::abs(dy));
        // Stepping back by one pixel along the longer axis keeps the slope: from (0, 0) to (10, 5)
        // major is 10 and the line ends at (9, 4.5).
        const QPointF end(to.x - static_cast<double>(dx) / major, to.y - static_cast<double>(dy) / major);
        m_painter.drawLine(QPointF(from.x, from.y), end);
    } else {
        // Wide lines are centred on the pixel path between the two points.
        m_painter.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
    }
    return true;
}

bool CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_painter.isActive())
        return false;
    const QRect area = DeviceRect(left, top, right, bottom);
    // A rectangle that maps to no width or no height counts as drawn, without fill or outline.
    if (area.isEmpty())
        return true;
    // The fill covers the whole area, edge pixels included, so the outline has to be drawn after
    // it.
    if (!m_brush->IsHollow())
        m_painter.fillRect(area, ToQColor(m_brush->Color()));
    m_painter.setPen(QtPen());
    // The inside is already filled, so drawRect must not fill it again with a brush left in the
    // painter. For left 10 and width 5 the outline runs from 10.5 to 14.5, through pixels 10 and
    // 14.
    m_painter.setBrush(Qt::NoBrush);
    // The outline runs through the outermost pixels of the area.
    m_painter.drawRect(QRectF(area.left() + 0.5, area.top() + 0.5, area.width() - 1, area.height() - 1));
    return true;
}

void CDC::FillRect(const CRect* rect, CBrush* brush)
{
    if (!m_painter.isActive() || rect == nullptr || brush == nullptr || brush->IsHollow())
        return;
    m_painter.fillRect(DeviceRect(rect->left, rect->top, rect->right, rect->bottom), ToQColor(brush->Color()));
}

// --- text ------------------------------------------------------------------

const CDC::RealizedFont& CDC::Realized() const
{
    // The index serves as a cache: kNoFont means that font or scale may have changed and the list
    // has to be searched.
    if (m_currentFont == kNoFont) {
        const LogicalFont& logical = m_font->GetLogFont();
        const int height = MapSignedLength(logical.height, m_mapping.LogicalToDeviceY(logical.height));
        const int width = MapSignedLength(logical.width, m_mapping.LogicalToDeviceX(logical.width));
        // The mapped sizes belong to the key beside the attributes, since one logical font gives
        // different Qt fonts at different scales. Their signs count too: positive and negative
        // heights are realized differently.
        const auto known = std::find_if(m_realizedFonts.begin(), m_realizedFonts.end(), [&](const RealizedFont& r) {
            return r.deviceHeight == height && r.deviceWidth == width && r.logical == logical;
        });
        if (known != m_realizedFonts.end()) {
            m_currentFont = static_cast<std::size_t>(known - m_realizedFonts.begin());
        } else {
            // Only the size of the width matters for the stretch, and RealizeFont ignores a
            // negative one.
            const QFont font = RealizeFont(logical, height, std::abs(width));
            // Entries are only ever appended, and a deque keeps references to its elements valid
            // when it grows at the end. DrawText relies on this when it holds the metrics across
            // other calls, and m_painterFont when it compares indices.
            m_realizedFonts.push_back(RealizedFont{logical, height, width, font,
                                                   m_device ? QFontMetrics(font, m_device) : QFontMetrics(font)});
            m_currentFont = m_realizedFonts.size() - 1;
        }
    }
    return m_realizedFonts[m_currentFont];
}

QFont CDC::CurrentQtFont() const
{
    return Realized().font;
}

void CDC::DrawTextLine(QPoint topLeft, const QString& text, bool cellFilled)
{
    const RealizedFont& realized = Realized();
    // The painter gets a font only when the index differs from the last one given, so runs of text
    // in one font skip setFont.
    if (m_painterFont != m_currentFont) {
        m_painter.setFont(realized.font);
        m_painterFont = m_currentFont;
    }
    if (m_bkMode == OPAQUE && !cellFilled) {
        const QRect cell(topLeft, QSize(realized.metrics.horizontalAdvance(text), realized.metrics.height()));
        m_painter.fillRect(cell, ToQColor(m_bkColor));
    }
    m_painter.setPen(Qt::black);
    // Qt places text by its baseline, so the ascent is added to the top: top 20 and ascent 12 give
    // baseline 32.
    m_painter.drawText(QPoint(topLeft.x(), topLeft.y() + realized.metrics.ascent()), text);
    if (m_textListener) {
        // The listener gets a pointer to this local rectangle, so it must copy the rectangle if it
        // needs it after the call.
        const QRect clip = m_painter.hasClipping() ? m_painter.clipBoundingRect().toAlignedRect() : QRect();
        m_textListener(text, m_painter.hasClipping() ? &clip : nullptr);
    }
}

bool CDC::TextOut(int x, int y, std::string_view sjis)
{
    if (!m_painter.isActive())
        return false;
    const CPoint at = m_mapping.LPtoDP(CPoint(x, y));
    DrawTextLine(QPoint(at.x, at.y), ToQString(sjis));
    return true;
}

bool CDC::ExtTextOut(int x, int y, UINT options, const CRect* rect, std::string_view sjis)
{
    if (!m_painter.isActive())
        return false;
    // Without one of the two options the rectangle is ignored, even when it is given.
    const bool useRect = rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    const QRect area = useRect ? DeviceRect(rect->left, rect->top, rect->right, rect->bottom) : QRect();
    // The background goes in before the text, which would otherwise be painted over.
    if (useRect && (options & ETO_OPAQUE))
        m_painter.fillRect(area, ToQColor(m_bkColor));
    const bool clipped = useRect && (options & ETO_CLIPPED);
    if (clipped)
        m_painter.setClipRect(area);
    const CPoint at = m_mapping.LPtoDP(CPoint(x, y));
    // Clipped to a rectangle just filled with the background colour, the text
    // cell's own fill changes no pixel; other devices keep it as drawn.
    const bool cellFilled = clipped && (options & ETO_OPAQUE) && PaintsPixels();
    DrawTextLine(QPoint(at.x, at.y), ToQString(sjis), cellFilled);
    // Clipping lasts for this call only; left on, it would cut off whatever is drawn next.
    if (clipped)
        m_painter.setClipping(false);
    return true;
}

int CDC::DrawText(std::string_view sjis, CRect* rect, UINT format)
{
    if (rect == nullptr)
        return 0;
    const QString text = ToQString(sjis);
    QStringList lines;
    if (format & DT_SINGLELINE)
        lines << text;
    else
        lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));

    // This reference stays valid through the DrawTextLine calls below, because realized fonts are
    // never removed.
    const QFontMetrics& metrics = Realized().metrics;
    const int lineHeight = metrics.height();
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    int textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));

    if (!m_painter.isActive())
        return 0;

    const QRect area = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    int y = area.top();
    // Vertical centring needs DT_SINGLELINE as well; several lines start at the top. An area 30
    // pixels high with a 20-pixel line starts the text 5 pixels down.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = area.top() + (area.height() - lineHeight) / 2;
    m_painter.setClipRect(area);
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = area.left();
        // When both flags are set, centring wins over right alignment. Text wider than the area
        // starts left of it and is cut by the clip.
        if (format & DT_CENTER)
            x = area.left() + (area.width() - width) / 2;
        else if (format & DT_RIGHT)
            x = area.left() + area.width() - width;
        DrawTextLine(QPoint(x, y), line);
        y += lineHeight;
    }
    m_painter.setClipping(false);
    // The height counts all lines, including those that the clip cut off.
    return m_mapping.DeviceToLogicalY(textHeight);
}

CSize CDC::GetTextExtent(std::string_view sjis) const
{
    // The same metrics place the text when it is drawn, so measured and drawn sizes agree. No
    // active painter is needed.
    const QFontMetrics& metrics = Realized().metrics;
    return CSize(m_mapping.DeviceToLogicalX(metrics.horizontalAdvance(ToQString(sjis))),
                 m_mapping.DeviceToLogicalY(metrics.height()));
}
