// The mapping between logical and device coordinates of a device context:
// mapping mode, window and viewport origins and extents. Pure integer
// arithmetic, each product rounded to the nearest with halves away from zero
// (MulDivRound), so the chart lands on the same pixels at every scale; knows
// nothing of Qt.
#pragma once

#include "Geometry.h"

// Mapping modes offered: one logical unit per pixel, or independent x and y
// scales given by window and viewport extents.
constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;

class CCoordinateMapping {
public:
    int MapMode() const { return m_mapMode; }
    // Returns the previous mode. Going to MM_TEXT resets both extents to
    // (1, 1); an unknown mode is refused and returns 0.
    int SetMapMode(int mode);

    CPoint WindowOrg() const { return m_windowOrg; }
    CPoint ViewportOrg() const { return m_viewportOrg; }
    CSize WindowExt() const { return m_windowExt; }
    CSize ViewportExt() const { return m_viewportExt; }

    // Each returns the previous value. Extents are ignored in MM_TEXT, and a
    // zero extent is refused (it would make the mapping singular); both then
    // return the unchanged value.
    CPoint SetWindowOrg(CPoint org);
    CPoint SetViewportOrg(CPoint org);
    CSize SetWindowExt(CSize ext);
    CSize SetViewportExt(CSize ext);

    CPoint LPtoDP(CPoint logical) const;
    CPoint DPtoLP(CPoint device) const;

    // Lengths (pen widths, font heights, text extents) without origin and
    // without sign: |logical| scaled by the x or the y ratio.
    int LogicalToDeviceX(int length) const;
    int LogicalToDeviceY(int length) const;
    int DeviceToLogicalX(int length) const;
    int DeviceToLogicalY(int length) const;

private:
    int m_mapMode = MM_TEXT;
    CPoint m_windowOrg;
    CPoint m_viewportOrg;
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
};

// a * b / c rounded to the nearest integer, halves away from zero, computed
// without intermediate overflow and clamped to int; c must not be 0.
int MulDivRound(int a, int b, int c);
