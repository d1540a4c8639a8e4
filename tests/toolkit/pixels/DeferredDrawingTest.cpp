#include "Bitmap.h"
#include "Controls.h"
#include "Pictures.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Width = 60;
constexpr int Height = 40;

// Names the first pixel that differs between the pictures outside every
// change, or is empty.
std::string ChangeOutside(const std::vector<TRect>& Changes, const QImage& Before,
                          const QImage& Now) {
    const auto Cut = [](TCoord Value, int Most) {
        return static_cast<int>(std::clamp<TCoord>(Value, 0, Most));
    };
    QRegion Outside = ChangedPixels(Before, Now);
    for (const TRect& Change : Changes) {
        Outside -= QRect(QPoint(Cut(Change.Left, Width), Cut(Change.Top, Height)),
                         QPoint(Cut(Change.Right, Width) - 1, Cut(Change.Bottom, Height) - 1));
    }
    return FirstPixelOf(Outside);
}

// An image control's canvas defers whole-picture fills and copies a
// background bitmap back only where it was drawn over; a bitmap's canvas
// paints everything at once. The same drawing on both must give the same
// pixels whenever anyone looks, whatever came between, and the changes it
// reports must hold all that changed.
TEST(TDeferredDrawingTest, DrawsTheSamePixelsAsACanvasThatPaintsAtOnce) {
    TImage Image(nullptr, 0, 0, Width, Height);
    TBitmap Twin;
    Twin.SetSize(Width, Height);
    Image.Canvas().TakeChanges();
    QImage Taken = Image.Picture().copy();
    const TColor Colours[] = {clWhite, clSilver, clRed, clBlack};
    std::mt19937 Random(7);
    const auto Pick = [&](int N) { return static_cast<int>(Random() % N); };
    // Backgrounds of the picture's size, plain and speckled, and a larger
    // one that covers the picture from above and to the left.
    struct TBackground {
        TBitmap Bitmap;
        int X = 0, Y = 0;
    };
    TBackground Backgrounds[3];
    Backgrounds[0].Bitmap.SetSize(Width, Height);
    Backgrounds[1].Bitmap.SetSize(Width + 9, Height + 5);
    Backgrounds[1].X = -7;
    Backgrounds[1].Y = -3;
    Backgrounds[2].Bitmap.SetSize(Width, Height);
    for (int Y = 0; Y < Height; ++Y) {
        for (int X = 0; X < Width; ++X) {
            Backgrounds[2].Bitmap.Canvas().SetPixel(X, Y, Colours[Pick(4)]);
        }
    }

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
        const int Which = Pick(3);
        const TBackground& Background = Backgrounds[Which];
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
                Canvas->Draw(Background.X, Background.Y, Background.Bitmap);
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
                Canvas->Draw(X, Y, Background.Bitmap);
                break;
            }
        }
        // A background that changes between two draws must be copied whole.
        // The plain ones are cleared first, so that they stay mostly plain.
        if (Pick(10) == 0) {
            const int Changed = Pick(3);
            TCanvas& Changing = Backgrounds[Changed].Bitmap.Canvas();
            if (Changed < 2) {
                Changing.Brush.Color = Colours[Pick(4)];
                Changing.FillRect({0, 0, Width + 9, Height + 5});
            }
            Changing.Pen.Color = Colours[Pick(4)];
            Changing.Line(Pick(Width), Pick(Height), Pick(Width), Pick(Height));
        }
        // Look only now and then, so that fills stay put off across steps.
        if (Pick(5) == 0) {
            ASSERT_EQ(FirstDifference(Image.Picture(), Twin.Picture()), "") << "step " << Step;
        }
        // A window takes the changes now and then; they must hold every
        // pixel that differs from the picture at the last take.
        if (Pick(7) == 0) {
            const std::vector<TRect> Changes = Image.Canvas().TakeChanges();
            ASSERT_EQ(ChangeOutside(Changes, Taken, Image.Picture()), "") << "step " << Step;
            Taken = Image.Picture().copy();
        }
    }
    EXPECT_EQ(FirstDifference(Image.Picture(), Twin.Picture()), "");
}

} // namespace
