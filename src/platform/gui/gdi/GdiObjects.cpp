/*
 * Keeps the attributes of pens, brushes and fonts, and tracks which device contexts have each
 * object selected. A create call passes BeginCreate before it stores anything, so a selected or
 * stock object cannot change under a context. Destroying an object sends its contexts back to
 * stock objects, which GetStockObject builds once and shares.
 */
#include "GdiObjects.h"

#include "DeviceContext.h"

#include <algorithm>
#include <initializer_list>

CGdiObject::~CGdiObject() = default;

void CGdiObject::ReleaseSelections()
{
    // Whoever still has this object selected falls back to its stock object.
    while (!m_selectedIn.empty())
        m_selectedIn.back()->ForgetObject(this);
}

bool CGdiObject::DeleteObject()
{
    if (!m_created || m_stock || IsSelected())
        return false;
    // Only the flag is cleared. The attributes stay, but no context will select the object until
    // it is created again.
    m_created = false;
    return true;
}

bool CGdiObject::BeginCreate()
{
    // An object already created passes as well, so it can be given new attributes without
    // DeleteObject first.
    if (m_stock || IsSelected())
        return false;
    m_created = true;
    return true;
}

void CGdiObject::Attach(CDC* dc)
{
    m_selectedIn.push_back(dc);
}

void CGdiObject::Detach(CDC* dc)
{
    // One entry is removed per call, and a context that is not listed is ignored.
    const auto it = std::find(m_selectedIn.begin(), m_selectedIn.end(), dc);
    if (it != m_selectedIn.end())
        m_selectedIn.erase(it);
}

CPen::~CPen()
{
    // Each derived destructor makes this call itself, because the base destructor does not.
    ReleaseSelections();
}

bool CPen::CreatePen(int style, int width, COLORREF color)
{
    if (!BeginCreate())
        return false;
    m_style = style;
    m_width = width;
    m_color = color;
    return true;
}

CBrush::~CBrush()
{
    ReleaseSelections();
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    if (!BeginCreate())
        return false;
    m_color = color;
    return true;
}

CFont::~CFont()
{
    ReleaseSelections();
}

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const std::string& faceName)
{
    if (!BeginCreate())
        return false;
    m_font = LogicalFont{height, width, escapement, orientation, weight, italic, underline, strikeOut,
                         charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName};
    return true;
}

CGdiObject* GetStockObject(int index)
{
    // Created on first use and kept for the whole run; they are shared by
    // every device context and cannot be deleted.
    static CBrush whiteBrush(RGB(255, 255, 255));
    static CBrush nullBrush;
    static CPen blackPen(PS_SOLID, 0, RGB(0, 0, 0));
    static CFont systemFont;
    static const bool initialised = [] {
        // A default-constructed brush counts as not created, and Select would refuse it without
        // this flag.
        nullBrush.m_created = true;
        nullBrush.m_hollow = true;
        // The font must be created before the loop below marks it as stock, since BeginCreate
        // refuses stock objects. Its height of 0 leads to the default 16-pixel cell in
        // RealizeFont.
        systemFont.CreateFont(0, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, {});
        for (CGdiObject* object : std::initializer_list<CGdiObject*>{&whiteBrush, &nullBrush, &blackPen, &systemFont})
            object->m_stock = true;
        return true;
    }();
    (void)initialised;

    switch (index) {
    case WHITE_BRUSH: return &whiteBrush;
    case NULL_BRUSH: return &nullBrush;
    case BLACK_PEN: return &blackPen;
    case SYSTEM_FONT: return &systemFont;
    default: return nullptr;
    }
}
