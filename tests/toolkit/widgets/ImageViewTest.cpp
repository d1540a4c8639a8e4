/*
 * Draws on an image control in a shown window and compares three things: the control's own
 * picture, the regions its widget was asked to paint, and the pixels grabbed from the screen. The
 * parameterised test starts logging paint events once the first showing has settled, then redraws
 * the background with one case's change on top. The other test draws a bitmap, changes it and
 * draws it again. Both run the event loop between drawing and grabbing, because painting is done
 * by events.
 */
#include "Bitmap.h"
#include "Controls.h"
#include "EventLoop.h"
#include "NamedCases.h"
#include "Pictures.h"

#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Collects what a widget is asked to paint.
struct TPaintLog : QObject {
    // Grows by union over the paint events, so areas painted twice count once.
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(Event)->region();
        }
        // False lets the event go on to the widget; true would swallow it, and the window would
        // keep its old pixels.
        return false;
    }
};

// Draw runs on a freshly redrawn background, so it makes only the difference that the case is
// about.
struct TChangeCase {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
};

class TImageViewTest : public testing::TestWithParam<TChangeCase> {};

// The picture is redrawn whole every time, as a game tick does; the window
// must show it exactly, while painting only around what changed.
TEST_P(TImageViewTest, RepaintsOnlyWhatChangedAndShowsThePicture) {
    TForm Form("", 120, 90);
    TImage Image(&Form, 0, 0, 120, 90);
    const auto Background = [&] {
        Image.Canvas().Brush.Color = clSilver;
        Image.Canvas().FillRect(Image.ClientRect());
        Image.Canvas().Pen.Color = clBlack;
        Image.Canvas().Line(0, 45, 119, 45);
    };
    Background();
    Form.Show();
    // Bounded, so that a window that is never exposed fails the assertion below instead of hanging
    // the test.
    for (int I = 0; I < 100 && !Form.Window()->windowHandle()->isExposed(); ++I) {
        RunEventLoopBriefly();
    }
    ASSERT_TRUE(Form.Window()->windowHandle()->isExposed());
    QWidget* View = Form.Window()->findChild<QWidget*>();
    ASSERT_NE(View, nullptr);
    // Paints left over from the first showing must run before the filter goes in, or they would
    // count as painted beyond the changes.
    RunEventLoopBriefly();
    // A copy of its own, which the drawing below cannot alter.
    const QImage Before = Image.Picture().copy();
    TPaintLog Log;
    View->installEventFilter(&Log);

    // The same background again: pixels that end up as they were do not count as changed, though
    // all were drawn anew.
    Background();
    GetParam().Draw(Image.Canvas());
    RunEventLoopBriefly();

    const QRegion Changed = ChangedPixels(Before, Image.Picture());
    EXPECT_EQ(FirstPixelOf(Changed.subtracted(Log.Painted)), "") << "a change was not repainted";
    // Painting may round the changes up to the rectangle around them, but no
    // further: where nothing changed, nothing is painted.
    EXPECT_EQ(FirstPixelOf(Log.Painted.subtracted(QRegion(Changed.boundingRect()))), "")
        << "painted beyond the changes";
    const QImage Shown =
        Form.Window()->screen()->grabWindow(Form.Window()->winId(), 0, 0, 120, 90).toImage();
    // Images of different formats compare unequal, so the grab is converted first.
    EXPECT_TRUE(Shown.convertToFormat(QImage::Format_RGB32) == Image.Picture())
        << "the window does not show the picture";
}

// A picture drawn over the whole surface again, after it has changed
// itself, is shown as it is now.
TEST(TImageViewBitmapTest, ShowsABackgroundPictureThatChangedInBetween) {
    TForm Form("", 120, 90);
    TImage Image(&Form, 0, 0, 120, 90);
    TBitmap Road;
    Road.SetSize(120, 90);
    Image.Canvas().Draw(0, 0, Road);
    Form.Show();
    for (int I = 0; I < 100 && !Form.Window()->windowHandle()->isExposed(); ++I) {
        RunEventLoopBriefly();
    }
    RunEventLoopBriefly();
    Road.Canvas().SetPixel(5, 5, clRed);
    Image.Canvas().Draw(0, 0, Road);
    RunEventLoopBriefly();
    const QImage Shown =
        Form.Window()->screen()->grabWindow(Form.Window()->winId(), 0, 0, 120, 90).toImage();
    // Tells a stale picture from a stale window: this looks at the control's picture, the next
    // check at the screen.
    EXPECT_EQ(Image.Canvas().Pixel(5, 5), clRed);
    EXPECT_TRUE(Shown.convertToFormat(QImage::Format_RGB32) == Image.Picture());
}

INSTANTIATE_TEST_SUITE_P(Changes, TImageViewTest,
                         testing::Values(TChangeCase{"Nothing", [](TCanvas&) {}},
                                         TChangeCase{"OneDot",
                                                     [](TCanvas& C) {
                                                         C.Brush.Color = clRed;
                                                         C.Ellipse(30, 10, 41, 21);
                                                     }},
                                         TChangeCase{"TwoBandsAndTheEdges",
                                                     [](TCanvas& C) {
                                                         // Dots in opposite corners stretch the rectangle
                                                         // around the changes to the full 120 x 90, so this
                                                         // case can only fail by a change left unpainted or
                                                         // shown wrongly.
                                                         C.SetPixel(0, 0, clRed);
                                                         C.SetPixel(119, 89, clBlack);
                                                         C.Brush.Color = clWhite;
                                                         C.FillRect({50, 30, 70, 60});
                                                     }},
                                         TChangeCase{"AnotherBackground",
                                                     [](TCanvas& C) {
                                                         C.Brush.Color = clWhite;
                                                         C.FillRect({0, 0, 120, 90});
                                                     }},
                                         TChangeCase{"LineRemoved",
                                                     [](TCanvas& C) {
                                                         // Silver over the black line restores the
                                                         // background's colour, so only pixels of row 45
                                                         // differ.
                                                         C.Pen.Color = clSilver;
                                                         C.Line(0, 45, 119, 45);
                                                     }}),
                         TCaseName{});

} // namespace
