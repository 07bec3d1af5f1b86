// The chart's mapping for tests: 2000 x 2048 logical units over the whole
// image, y growing upwards, as the pedigree view sets it.
#pragma once

#include "DeviceContext.h"

#include <QImage>

inline void SetChartMapping(CDC& dc, const QImage& image)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, 2048);
    dc.SetViewportExt(image.width(), -image.height());
    dc.SetViewportOrg(0, 0);
}
