// Logical-to-device mapping: the chart's mapping, rounding, round trips,
// origins and the refusals that keep the mapping usable.
#include "CoordinateMapping.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The chart's mapping: 2000 x 2048 logical units on a client area, y upwards.
CCoordinateMapping ChartMapping(int width, int height)
{
    CCoordinateMapping mapping;
    // The mode is set before the extents because text mode ignores extents, as the text mode test
    // below shows.
    mapping.SetMapMode(MM_ANISOTROPIC);
    mapping.SetWindowExt(CSize(2000, 2048));
    // The negative height turns y over: with a height of 600, logical -1024 becomes -1024 * -600 /
    // 2048 = 300, a row inside the image.
    mapping.SetViewportExt(CSize(width, -height));
    return mapping;
}

// The product has to be held in more than an int: INT_MAX * INT_MAX / INT_MAX must come back
// whole, and only a quotient that does not fit is clamped. Signs cancel before rounding, so -7 * 3
// / -4 is 5.25 and gives 5.
TEST(MulDivRoundTest, RoundsHalvesAwayFromZeroWithoutOverflow)
{
    struct Case { int a, b, c, expected; };
    const Case cases[] = {
        {400, 800, 2000, 160},
        {-1024, -600, 2048, 300},
        {1, 1, 2, 1},       // 0.5
        {-1, 1, 2, -1},     // -0.5
        {1, -1, 2, -1},
        {3, 1, 4, 1},       // 0.75
        {1, 1, 4, 0},       // 0.25
        {-7, 3, -4, 5},     // 5.25
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX / 2, 4, 8, INT_MAX / 4 + 1},
        {INT_MAX, 2, 1, INT_MAX},  // clamped
        {INT_MIN, 2, 1, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(CoordinateMappingTest, ChartPointsLandOnTheirPixels)
{
    struct Case { int width, height; CPoint logical, device; };
    const Case cases[] = {
        {800, 600, {400, -1024}, {160, 300}},
        {800, 600, {0, 0}, {0, 0}},
        {800, 600, {2000, -2048}, {800, 600}},
        {800, 600, {20, -963}, {8, 282}},     // 282.13
        {800, 600, {260, -1085}, {104, 318}}, // 317.87
        {800, 600, {1, -1}, {0, 0}},
        {1920, 1080, {400, -1024}, {384, 540}},
        {1920, 1080, {1210, -13}, {1162, 7}}, // 1161.6, 6.86
        {333, 777, {1000, -1024}, {167, 389}}, // 166.5 rounds up, 388.5 rounds up
    };
    for (const Case& c : cases) {
        const CCoordinateMapping mapping = ChartMapping(c.width, c.height);
        EXPECT_EQ(mapping.LPtoDP(c.logical), c.device)
            << c.width << "x" << c.height << " (" << c.logical.x << ", " << c.logical.y << ")";
    }
}

// Rounding to a logical unit moves a point by at most half a unit. The tightest axis here is 2048
// units over 2000 pixels, about 1.02 units a pixel, so that shift stays under half a pixel and
// rounding back finds the same one.
TEST(CoordinateMappingTest, EveryPixelSurvivesTheRoundTripThroughLogicalUnits)
{
    // A logical unit is smaller than a pixel here, so each pixel has its own
    // logical point and comes back unchanged.
    const CSize sizes[] = {{800, 600}, {1920, 1080}, {640, 2000}};
    for (const CSize size : sizes) {
        const CCoordinateMapping mapping = ChartMapping(size.cx, size.cy);
        // Both bounds are inclusive, and all three heights are multiples of 5, so the bottom edge
        // itself is among the points tried.
        for (int x = 0; x <= size.cx; x += 7)
            for (int y = 0; y <= size.cy; y += 5) {
                const CPoint logical = mapping.DPtoLP(CPoint(x, y));
                ASSERT_EQ(mapping.LPtoDP(logical), CPoint(x, y)) << size.cx << "x" << size.cy;
                // With y growing upwards from the top edge, every row of the image lies at or
                // below logical zero.
                ASSERT_LE(logical.y, 0);
            }
    }
}

TEST(CoordinateMappingTest, OriginsShiftBothWays)
{
    CCoordinateMapping mapping = ChartMapping(800, 600);
    mapping.SetViewportOrg(CPoint(10, 20));
    mapping.SetWindowOrg(CPoint(100, -100));
    EXPECT_EQ(mapping.LPtoDP(CPoint(100, -100)), CPoint(10, 20));
    // The window origin is taken off before scaling and the viewport origin added after: (500 -
    // 100) * 800 / 2000 + 10 = 170, and (-1124 + 100) * -600 / 2048 + 20 = 320.
    EXPECT_EQ(mapping.LPtoDP(CPoint(500, -1124)), CPoint(170, 320));
    EXPECT_EQ(mapping.DPtoLP(CPoint(170, 320)), CPoint(500, -1124));
}

TEST(CoordinateMappingTest, TextModeIsOnePixelPerUnitAndIgnoresExtents)
{
    CCoordinateMapping mapping = ChartMapping(800, 600);
    // The setter returns the mode it replaces, here the one ChartMapping set.
    EXPECT_EQ(mapping.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(mapping.WindowExt(), CSize(1, 1));
    mapping.SetViewportExt(CSize(800, -600));
    mapping.SetViewportOrg(CPoint(5, 6));
    // Only the viewport origin acts: 400 + 5 and 300 + 6. The extents just passed in neither scale
    // x nor turn y over.
    EXPECT_EQ(mapping.LPtoDP(CPoint(400, 300)), CPoint(405, 306));
    EXPECT_EQ(mapping.LogicalToDeviceX(7), 7);
}

TEST(CoordinateMappingTest, RefusesZeroExtentsAndUnknownModes)
{
    CCoordinateMapping mapping = ChartMapping(800, 600);
    // A window minimised to nothing must not make the mapping divide by zero.
    EXPECT_EQ(mapping.SetViewportExt(CSize(0, 0)), CSize(800, -600));
    EXPECT_EQ(mapping.ViewportExt(), CSize(800, -600));
    // One zero is enough to refuse the pair. The setter then returns the extents still in force,
    // so its result alone does not tell a refusal from a change.
    EXPECT_EQ(mapping.SetWindowExt(CSize(2000, 0)), CSize(2000, 2048));
    EXPECT_EQ(mapping.WindowExt(), CSize(2000, 2048));
    // Zero marks the refusal, and the mode set earlier stays.
    EXPECT_EQ(mapping.SetMapMode(42), 0);
    EXPECT_EQ(mapping.MapMode(), MM_ANISOTROPIC);
}

// Lengths, unlike points, drop the sign of the y scale and of the value. They do not round-trip
// either: 7 units become 3 pixels, and 3 pixels become 8 units.
TEST(CoordinateMappingTest, LengthsScaleWithoutSign)
{
    const CCoordinateMapping mapping = ChartMapping(800, 600);
    EXPECT_EQ(mapping.LogicalToDeviceX(7), 3);    // 2.8
    EXPECT_EQ(mapping.LogicalToDeviceY(102), 30); // 29.88
    EXPECT_EQ(mapping.LogicalToDeviceY(-102), 30);
    EXPECT_EQ(mapping.DeviceToLogicalX(3), 8);    // 7.5
    EXPECT_EQ(mapping.DeviceToLogicalY(30), 102); // 102.4
}

}  // namespace
