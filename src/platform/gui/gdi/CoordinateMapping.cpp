/*
 * Scales points and lengths by the ratio of viewport extent to window extent, or its inverse for
 * the way back. Every conversion divides through MulDivRound, whose divisor must not be 0; the
 * setters see to that by refusing zero extents.
 */
#include "CoordinateMapping.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

int MulDivRound(int a, int b, int c)
{
    // Widened before multiplying and before abs, since neither the product nor the absolute value
    // of INT_MIN need fit an int. For -7 * 1 / 2 the magnitude is (7 + 1) / 2 = 4 and the result
    // -4.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = std::abs(static_cast<std::int64_t>(c));
    const std::int64_t magnitude = (std::abs(product) + divisor / 2) / divisor;
    const std::int64_t result = (product < 0) != (c < 0) ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

int CCoordinateMapping::SetMapMode(int mode)
{
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC)
        return 0;
    const int previous = m_mapMode;
    m_mapMode = mode;
    // Origins are kept. Going to MM_ANISOTROPIC keeps the extents too, so the scale stays 1:1
    // until they are set.
    if (mode == MM_TEXT) {
        m_windowExt = CSize(1, 1);
        m_viewportExt = CSize(1, 1);
    }
    return previous;
}

CPoint CCoordinateMapping::SetWindowOrg(CPoint org)
{
    const CPoint previous = m_windowOrg;
    m_windowOrg = org;
    return previous;
}

CPoint CCoordinateMapping::SetViewportOrg(CPoint org)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg = org;
    return previous;
}

CSize CCoordinateMapping::SetWindowExt(CSize ext)
{
    const CSize previous = m_windowExt;
    // One zero side refuses the whole size: (0, 5) changes neither x nor y.
    if (m_mapMode == MM_ANISOTROPIC && ext.cx != 0 && ext.cy != 0)
        m_windowExt = ext;
    return previous;
}

CSize CCoordinateMapping::SetViewportExt(CSize ext)
{
    const CSize previous = m_viewportExt;
    if (m_mapMode == MM_ANISOTROPIC && ext.cx != 0 && ext.cy != 0)
        m_viewportExt = ext;
    return previous;
}

CPoint CCoordinateMapping::LPtoDP(CPoint p) const
{
    // With window origin 100, viewport origin 20 and extents 1000 to 500, x = 300 gives 200 * 500
    // / 1000 + 20 = 120.
    return CPoint(MulDivRound(p.x - m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx) + m_viewportOrg.x,
                  MulDivRound(p.y - m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy) + m_viewportOrg.y);
}

CPoint CCoordinateMapping::DPtoLP(CPoint p) const
{
    return CPoint(MulDivRound(p.x - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx) + m_windowOrg.x,
                  MulDivRound(p.y - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy) + m_windowOrg.y);
}

int CCoordinateMapping::LogicalToDeviceX(int length) const
{
    // Extents of opposite sign flip the axis; abs keeps the length positive.
    return std::abs(MulDivRound(length, m_viewportExt.cx, m_windowExt.cx));
}

int CCoordinateMapping::LogicalToDeviceY(int length) const
{
    return std::abs(MulDivRound(length, m_viewportExt.cy, m_windowExt.cy));
}

int CCoordinateMapping::DeviceToLogicalX(int length) const
{
    return std::abs(MulDivRound(length, m_windowExt.cx, m_viewportExt.cx));
}

int CCoordinateMapping::DeviceToLogicalY(int length) const
{
    return std::abs(MulDivRound(length, m_windowExt.cy, m_viewportExt.cy));
}
