/*
 * Draws on the 60 x 40 canvas of an image control and reads single pixels back to pin down what
 * each drawing call covers. The fixture repaints the picture silver before a test, so whatever
 * PixelsNotOf finds against silver was drawn by that test. Brush, pen and pen position are state
 * that stays on the canvas between calls, which makes the order of setting and drawing matter.
 * Expected counts and edge pixels come from half-open boxes for fills and ellipses, and from lines
 * that include both ends.
 */
#include "Controls.h"
#include "Surface.h"

#include <QApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TCanvasTest : testing::Test {
    // Declared before Canvas, since members are initialised in order and the reference is taken
    // from this control.
    TImage Image{nullptr, 0, 0, 60, 40};
    TCanvas& Canvas = Image.Canvas();

    // Leaves the brush solid and in Color, so a test that clears midway must set its own brush
    // colour again before it draws.
    void Clear(TColor Color) {
        Canvas.Brush.Color = Color;
        Canvas.Brush.Style = TBrushStyle::bsSolid;
        Canvas.FillRect(Image.ClientRect());
    }
    void SetUp() override { Clear(clSilver); }
};

TEST_F(TCanvasTest, FillRectExcludesRightAndBottom) {
    Canvas.Brush.Color = clRed;
    Canvas.FillRect({2, 3, 5, 7});
    // Columns 2 to 4 and rows 3 to 6 are filled: 3 x 4 = 12 pixels.
    EXPECT_EQ(PixelsNotOf(Canvas, clSilver).size(), 12u);
    EXPECT_EQ(Canvas.Pixel(2, 3), clRed);
    EXPECT_EQ(Canvas.Pixel(4, 6), clRed);
    EXPECT_EQ(Canvas.Pixel(5, 6), clSilver);
    EXPECT_EQ(Canvas.Pixel(4, 7), clSilver);
}

TEST_F(TCanvasTest, PixelOutsideReadsMinusOne) {
    // 1LL << 40 is a multiple of 2^32: cut to 32 bits it would become 0, and the read would
    // wrongly land inside the picture.
    for (auto [X, Y] : {std::pair{-1LL, 0LL}, {0, -1}, {60, 0}, {0, 40}, {1LL << 40, 5}}) {
        EXPECT_EQ(Canvas.Pixel(X, Y), clNoPixel) << X << "," << Y;
    }
    EXPECT_EQ(Canvas.Pixel(59, 39), clSilver);
}

TEST_F(TCanvasTest, ColourKeepsRedInTheLowByte) {
    Canvas.SetPixel(1, 1, 0x123456);
    EXPECT_EQ(Canvas.Pixel(1, 1), 0x123456);
    // QRgb holds red in its third byte, so the picture's own pixel has red and blue the other way
    // round from TColor: the low byte 0x56 must come out as red.
    const QRgb Shown = Image.Picture().pixel(1, 1);
    EXPECT_EQ(qRed(Shown), 0x56);
    EXPECT_EQ(qGreen(Shown), 0x34);
    EXPECT_EQ(qBlue(Shown), 0x12);
}

TEST_F(TCanvasTest, ThinLineCoversBothEndsAndMovesThePen) {
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = 1;
    Canvas.Line(3, 5, 10, 5);
    EXPECT_EQ(PixelsNotOf(Canvas, clSilver).size(), 8u);
    EXPECT_EQ(Canvas.Pixel(3, 5), clBlack);
    EXPECT_EQ(Canvas.Pixel(10, 5), clBlack);
    EXPECT_EQ(Canvas.PenPosX(), 10);
    EXPECT_EQ(Canvas.PenPosY(), 5);
}

TEST_F(TCanvasTest, WideDiagonalLineIsSolid) {
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = 3;
    // From beyond the top-left corner to beyond the bottom edge: a cut.
    Canvas.Line(-5, -5, 45, 45);
    // The 3 x 3 stamp covers the diagonals X - Y = -2 ... 2. A 4-connected
    // fill from above the cut fills all of that side and nothing below.
    Canvas.Brush.Color = clRed;
    // The seed has X - Y = 25, well above the cut, whose upper edge is X - Y = 2.
    Canvas.FloodFill(30, 5, clSilver, TFillStyle::fsSurface);
    for (int Y = 0; Y < Canvas.Height(); ++Y) {
        for (int X = 0; X < Canvas.Width(); ++X) {
            const TColor Expected = X - Y >= 3 ? clRed : X - Y <= -3 ? clSilver : clBlack;
            ASSERT_EQ(Canvas.Pixel(X, Y), Expected) << X << "," << Y;
        }
    }
}

TEST_F(TCanvasTest, FarAwayAndHugeCoordinatesAreClipped) {
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = 1;
    const TCoord Far = 1'000'000'000'000LL;
    Canvas.Line(-Far, 10, Far, 10);
    for (int X = 0; X < 60; ++X) {
        ASSERT_EQ(Canvas.Pixel(X, 10), clBlack) << X;
    }
    EXPECT_EQ(PixelsNotOf(Canvas, clSilver).size(), 60u);
    // A steep line from far away keeps its direction.
    Clear(clSilver);
    // Two down for one right: ten columns from the start, at X = 30, the line must be at Y = 20.
    // Clipping that moved the far end without keeping the slope would miss that pixel.
    Canvas.Line(20, 0, 20 + Far, 2 * Far);
    EXPECT_EQ(Canvas.Pixel(20, 0), clBlack);
    EXPECT_EQ(Canvas.Pixel(30, 20), clBlack);
    // The whole picture lies deep inside a huge ellipse and a huge rectangle.
    Canvas.Brush.Color = clRed;
    Canvas.Ellipse(-Far, -Far, Far, Far);
    EXPECT_TRUE(PixelsNotOf(Canvas, clRed).empty());
    Canvas.Brush.Color = clYellow;
    Canvas.FillRect({-Far, -Far, Far, Far});
    EXPECT_TRUE(PixelsNotOf(Canvas, clYellow).empty());
}

TEST_F(TCanvasTest, EllipseFillsItsBoxAndOutlinesWithThePen) {
    Canvas.Brush.Color = clRed;
    Canvas.Pen.Color = clBlack;
    // The right and bottom bounds are excluded, so the box covers 10 to 30 both ways with its
    // middle at 20, and row 31 stays silver.
    Canvas.Ellipse(10, 10, 31, 31);
    EXPECT_EQ(Canvas.Pixel(20, 20), clRed);
    EXPECT_EQ(Canvas.Pixel(20, 10), clBlack);
    EXPECT_EQ(Canvas.Pixel(10, 20), clBlack);
    EXPECT_EQ(Canvas.Pixel(30, 20), clBlack);
    EXPECT_EQ(Canvas.Pixel(20, 31), clSilver);
    EXPECT_EQ(Canvas.Pixel(10, 10), clSilver); // the corner lies outside
}

TEST_F(TCanvasTest, FloodFillStaysInsideItsArea) {
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = 1;
    Canvas.MoveTo(5, 5);
    Canvas.LineTo(20, 5);
    Canvas.LineTo(20, 20);
    Canvas.LineTo(5, 20);
    Canvas.LineTo(5, 5);
    Canvas.Brush.Color = clYellow;
    Canvas.FloodFill(10, 10, clSilver, TFillStyle::fsSurface);
    // The outline runs from 5 to 20 inclusive, 16 pixels a side: 60 black ones around 14 x 14 =
    // 196 yellow ones make 256.
    EXPECT_EQ(PixelsNotOf(Canvas, clSilver).size(), 16u * 16u);
    EXPECT_EQ(Canvas.Pixel(19, 19), clYellow);
    // A seed of another colour, or outside, fills nothing.
    Canvas.FloodFill(30, 30, clBlack, TFillStyle::fsSurface);
    // clNoPixel is what Pixel reads out there, so comparing colours alone would accept this seed;
    // the position has to be checked as well.
    Canvas.FloodFill(-3, 30, clNoPixel, TFillStyle::fsSurface);
    EXPECT_EQ(Canvas.Pixel(30, 30), clSilver);
}

TEST_F(TCanvasTest, FloodFillOfTheWholeSurfaceIsNotRecursive) {
    TImage Large(nullptr, 0, 0, 2000, 2000);
    TCanvas& Big = Large.Canvas();
    // A comb of thin walls makes a long winding area.
    Big.Pen.Color = clBlack;
    // Walls at 2, 10, 18 and so on leave a gap at the bottom row, those at 6, 14, 22 and so on one
    // at the top. The fill must go down and up between 500 walls, a path of about a million
    // pixels, too deep for a call per pixel.
    for (int X = 2; X < 2000; X += 4) {
        Big.Line(X, X % 8 == 2 ? 0 : 1, X, X % 8 == 2 ? 1998 : 1999);
    }
    Big.Brush.Color = clRed;
    Big.FloodFill(0, 0, clWhite, TFillStyle::fsSurface);
    EXPECT_EQ(Big.Pixel(1999, 1999), clRed);
    EXPECT_EQ(Big.Pixel(2, 500), clBlack);
}

TEST_F(TCanvasTest, TextWithClearBrushLeavesTheBackground) {
    Canvas.Font.Color = clBlack;
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.TextOut(2, 2, "WM");
    const auto Drawn = PixelsNotOf(Canvas, clSilver);
    ASSERT_FALSE(Drawn.empty());
    for (auto [X, Y] : Drawn) {
        ASSERT_EQ(Canvas.Pixel(X, Y), clBlack) << "not antialiased at " << X << "," << Y;
    }
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Brush.Color = clRed;
    Clear(clSilver);
    // Clear has just left the brush silver, which could not be told from the background.
    Canvas.Brush.Color = clRed;
    Canvas.TextOut(2, 2, "WM");
    EXPECT_EQ(Canvas.Pixel(2, 2), clRed);
}

} // namespace
