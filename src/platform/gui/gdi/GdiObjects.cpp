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
    m_created = false;
    return true;
}

bool CGdiObject::BeginCreate()
{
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
    const auto it = std::find(m_selectedIn.begin(), m_selectedIn.end(), dc);
    if (it != m_selectedIn.end())
        m_selectedIn.erase(it);
}

CPen::~CPen()
{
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
    m_hollow = false;
    return true;
}

bool CBrush::CreateHollowBrush()
{
    if (!BeginCreate())
        return false;
    m_hollow = true;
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
    return CreateFontIndirect(LogicalFont{height, width, escapement, orientation, weight,
                                          italic, underline, strikeOut, charSet, outPrecision,
                                          clipPrecision, quality, pitchAndFamily, faceName});
}

bool CFont::CreateFontIndirect(const LogicalFont& font)
{
    if (!BeginCreate())
        return false;
    m_font = font;
    return true;
}

CGdiObject* GetStockObject(int index)
{
    // Created on first use and kept for the whole run; they are shared by
    // every device context and cannot be deleted.
    static CBrush whiteBrush(RGB(255, 255, 255));
    static CBrush blackBrush(RGB(0, 0, 0));
    static CBrush nullBrush;
    static CPen whitePen(PS_SOLID, 0, RGB(255, 255, 255));
    static CPen blackPen(PS_SOLID, 0, RGB(0, 0, 0));
    static CPen nullPen(PS_NULL, 0, RGB(0, 0, 0));
    static CFont systemFont;
    static const bool initialised = [] {
        nullBrush.CreateHollowBrush();
        LogicalFont system;
        system.weight = FW_BOLD;
        system.charSet = SHIFTJIS_CHARSET;
        system.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        systemFont.CreateFontIndirect(system);
        for (CGdiObject* object : std::initializer_list<CGdiObject*>{
                 &whiteBrush, &blackBrush, &nullBrush, &whitePen, &blackPen, &nullPen, &systemFont})
            object->m_stock = true;
        return true;
    }();
    (void)initialised;

    switch (index) {
    case WHITE_BRUSH: return &whiteBrush;
    case BLACK_BRUSH: return &blackBrush;
    case NULL_BRUSH: return &nullBrush;
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    case SYSTEM_FONT: return &systemFont;
    default: return nullptr;
    }
}
