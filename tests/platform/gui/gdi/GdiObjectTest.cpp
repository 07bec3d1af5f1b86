// Selecting, deselecting and deleting drawing objects: what SelectObject
// hands back, and that no device context is left holding a dead object.
#include "DeviceContext.h"
#include "ImageProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the ownership rules between a CDC and the pens, brushes and fonts selected into it. Each
// test builds a CDC over the fixture's white 64 x 64 image, selects objects and compares the
// pointers handed back with those expected to have been current. Selection is a link both sides
// know of: an object answers IsSelected and refuses deletion while a device context holds it, and
// the end of either side breaks the link.
class GdiObjectTest : public ::testing::Test {
protected:
    QImage image = WhiteImage(64, 64);
};

TEST_F(GdiObjectTest, SelectObjectReturnsWhatWasSelectedBefore)
{
    CDC dc(&image);
    CPen first(PS_SOLID, 1, RGB(255, 0, 0));
    CPen second(PS_DOT, 1, RGB(0, 0, 255));
    CPen* stock = dc.SelectObject(&first);
    // A fresh device context already holds the stock pen, so the chain of returned pens runs
    // stock, first, second.
    EXPECT_EQ(stock, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&second), &first);
    EXPECT_EQ(dc.SelectObject(stock), &second);

    CBrush brush(RGB(1, 2, 3));
    EXPECT_EQ(dc.SelectObject(&brush), GetStockObject(WHITE_BRUSH));
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    EXPECT_EQ(dc.SelectObject(&font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.SelectStockObject(WHITE_BRUSH), &brush);
    // 99 names no stock object: the call answers null.
    EXPECT_EQ(dc.SelectStockObject(99), nullptr);
}

TEST_F(GdiObjectTest, AnObjectNeverCreatedIsNotSelected)
{
    CDC dc(&image);
    CPen uncreated;
    EXPECT_EQ(dc.SelectObject(&uncreated), nullptr);
    CPen created(PS_SOLID, 1, RGB(0, 0, 0));
    // Getting BLACK_PEN back proves that the refused selection above changed nothing.
    EXPECT_EQ(dc.SelectObject(&created), GetStockObject(BLACK_PEN));
    dc.SelectObject(static_cast<CPen*>(GetStockObject(BLACK_PEN)));
}

TEST_F(GdiObjectTest, DeleteObjectRefusesWhileSelected)
{
    CDC dc(&image);
    CBrush brush(RGB(255, 255, 0));
    CBrush* previous = dc.SelectObject(&brush);
    EXPECT_FALSE(brush.DeleteObject());
    EXPECT_TRUE(brush.IsCreated());
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(0, 0, 0)));  // cannot change while in use
    dc.SelectObject(previous);
    EXPECT_TRUE(brush.DeleteObject());
    EXPECT_FALSE(brush.IsCreated());
    EXPECT_FALSE(GetStockObject(WHITE_BRUSH)->DeleteObject());
}

TEST_F(GdiObjectTest, DestroyingASelectedObjectLeavesTheStockObjectSelected)
{
    CDC dc(&image);
    {
        auto pen = std::make_unique<CPen>(PS_SOLID, 5, RGB(255, 0, 0));
        auto brush = std::make_unique<CBrush>(RGB(0, 255, 0));
        auto font = std::make_unique<CFont>();
        font->CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        dc.SelectObject(pen.get());
        dc.SelectObject(brush.get());
        // At the closing brace font, brush and pen die in that order, while dc still lives and has
        // all three selected.
        dc.SelectObject(font.get());
    }
    EXPECT_EQ(dc.GetCurrentFont(), GetStockObject(SYSTEM_FONT));
    // Drawing goes on with the stock objects.
    EXPECT_TRUE(dc.Rectangle(2, 2, 10, 10));
    EXPECT_TRUE(dc.TextOut(0, 20, "A"));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    // The returned pointers show that the stock objects took the places of the dead ones.
    EXPECT_EQ(dc.SelectObject(&pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&brush), GetStockObject(WHITE_BRUSH));
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(GdiObjectTest, AnObjectOutlivingItsDeviceContextIsFree)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    {
        CDC dc(&image);
        dc.SelectObject(&pen);
        EXPECT_TRUE(pen.IsSelected());
    }
    EXPECT_FALSE(pen.IsSelected());
    EXPECT_TRUE(pen.DeleteObject());
}

TEST_F(GdiObjectTest, OneObjectInTwoDeviceContexts)
{
    QImage other = WhiteImage(16, 16);
    CBrush brush(RGB(9, 9, 9));
    auto first = std::make_unique<CDC>(&image);
    CDC second(&other);
    first->SelectObject(&brush);
    second.SelectObject(&brush);
    first.reset();
    // The end of one device context gives up its own selection only; the second still holds the
    // brush, so deletion stays refused until it lets go.
    EXPECT_TRUE(brush.IsSelected());
    EXPECT_FALSE(brush.DeleteObject());
    second.SelectStockObject(WHITE_BRUSH);
    EXPECT_TRUE(brush.DeleteObject());
}

}  // namespace
