#include "Bitmap.h"
#include "Controls.h"
#include "Pictures.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

constexpr int Width = 60;
constexpr int Height = 40;

// An image control's canvas defers whole-picture fills and copies a
// background bitmap back only where it was drawn over; a bitmap's canvas
// paints everything at once. The same drawing on both must give the same
// pixels whenever anyone looks, whatever came between.
TEST(TDeferredDrawingTest, DrawsTheSamePixelsAsACanvasThatPaintsAtOnce) {
    TImage Image(nullptr, 0, 0, Width, Height);
    TBitmap Twin;
    Twin.SetSize(Width, Height);
    TBitmap Backgrounds[2];
    for (TBitmap& Background : Backgrounds) {
        Background.SetSize(Width, Height);
    }
    const TColor Colours[] = {clWhite, clSilver, clRed, clBlack};
    std::mt19937 Random(7);
    const auto Pick = [&](int N) { return static_cast<int>(Random() % N); };

    for (int Step = 0; Step < 4000; ++Step) {
        const int Operation = Pick(8);
        const TColor Colour = Colours[Pick(4)];
        const TColor PenColour = Colours[Pick(4)];
        for (TCanvas* Canvas : {&Image.Canvas(), &Twin.Canvas()}) {
            Canvas->Brush.Color = Colour;
            Canvas->Pen.Color = PenColour;
        }
        const int X = Pick(Width + 20) - 10, Y = Pick(Height + 20) - 10;
        const int X2 = Pick(Width + 20) - 10, Y2 = Pick(Height + 20) - 10;
        const int Which = Pick(2);
        const TColor Under =
            Twin.Canvas().Pixel(std::clamp(X, 0, Width - 1), std::clamp(Y, 0, Height - 1));
        for (TCanvas* Canvas : {&Image.Canvas(), &Twin.Canvas()}) {
            switch (Operation) {
            case 0:
            case 1:
                Canvas->FillRect({0, 0, Width, Height});
                break;
            case 2:
            case 3:
                Canvas->Draw(0, 0, Backgrounds[Which]);
                break;
            case 4:
                Canvas->Line(X, Y, X2, Y2);
                break;
            case 5:
                Canvas->Ellipse(X, Y, X2, Y2);
                break;
            case 6:
                Canvas->FloodFill(std::clamp(X, 0, Width - 1), std::clamp(Y, 0, Height - 1), Under,
                                  TFillStyle::fsSurface);
                break;
            case 7:
                Canvas->Draw(X, Y, Backgrounds[Which]);
                break;
            }
        }
        // A background that changes between two draws must be copied whole.
        if (Pick(10) == 0) {
            TCanvas& Changing = Backgrounds[Pick(2)].Canvas();
            Changing.Pen.Color = Colours[Pick(4)];
            Changing.Line(Pick(Width), Pick(Height), Pick(Width), Pick(Height));
        }
        // Look only now and then, so that fills stay put off across steps.
        if (Pick(5) == 0) {
            ASSERT_EQ(FirstDifference(Image.Picture(), Twin.Picture()), "") << "step " << Step;
        }
    }
    EXPECT_EQ(FirstDifference(Image.Picture(), Twin.Picture()), "");
}

} // namespace
