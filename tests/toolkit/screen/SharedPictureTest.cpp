// The image control on a real X server, where it puts what changed on its
// window from memory it shares with the server instead of through Qt.
#include "Controls.h"
#include "EventLoop.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

constexpr int Width = 160;
constexpr int Height = 120;

// The window is on the screen once the server says so.
void WaitUntilExposed(QWidget& Window) {
    for (int I = 0; I < 200 && !Window.windowHandle()->isExposed(); ++I) {
        RunEventLoopBriefly();
    }
}

// What the X server shows in the image control's window, in its pixels.
QImage OnScreen(QWidget& View) {
    return View.screen()->grabWindow(View.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when the pictures are the same, or where they first differ.
std::string FirstDifference(const QImage& Shown, const QImage& Picture) {
    if (Shown.size() != Picture.size()) {
        return "the window shows a picture of another size";
    }
    for (int Y = 0; Y < Picture.height(); ++Y) {
        for (int X = 0; X < Picture.width(); ++X) {
            if (Shown.pixel(X, Y) != Picture.pixel(X, Y)) {
                return "first difference at " + std::to_string(X) + "," + std::to_string(Y);
            }
        }
    }
    return {};
}

// The screen may show a picture only after the server has asked for it
// again; empty once the window shows Expected, or where it differs.
std::string DifferenceOnceShown(QWidget& View, const QImage& Expected) {
    std::string Difference = "never looked";
    for (int I = 0; I < 100 && !Difference.empty(); ++I) {
        RunEventLoopBriefly();
        Difference = FirstDifference(OnScreen(View), Expected);
    }
    return Difference;
}

class TSharedPictureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "these tests need an X server";
        Form.SetPosition(0, 0);
        Form.Show();
        WaitUntilExposed(*Form.Window());
        ASSERT_TRUE(Form.Window()->windowHandle()->isExposed());
        View = Form.Window()->findChild<QWidget*>();
        ASSERT_NE(View, nullptr);
        // Set only where the picture is put through shared memory.
        ASSERT_TRUE(View->testAttribute(Qt::WA_PaintOnScreen));
        RunEventLoopBriefly();
    }

    TForm Form{"", Width, Height};
    TImage Image{&Form, 0, 0, Width, Height};
    QWidget* View = nullptr;
};

// Rounds of random drawing, some of which cover the whole picture as a
// game's tick does and some of which paint what is already there.
TEST_F(TSharedPictureTest, ShowsEveryDrawingExactly) {
    std::mt19937 Random(5);
    const auto Draw = [&](int Most) { return static_cast<int>(Random() % Most); };
    const TColor Colours[] = {clSilver, clRed, clBlack, clYellow};
    TCanvas& Canvas = Image.Canvas();
    for (int Round = 0; Round < 150; ++Round) {
        if (Draw(4) == 0) {
            Canvas.Brush.Color = Colours[Draw(4)];
            Canvas.FillRect(Image.ClientRect());
        }
        for (int Drawing = Draw(4); Drawing > 0; --Drawing) {
            const int Left = Draw(Width), Top = Draw(Height);
            Canvas.Brush.Color = Colours[Draw(4)];
            if (Draw(2)) {
                Canvas.FillRect({Left, Top, Left + 1 + Draw(50), Top + 1 + Draw(30)});
            } else {
                Canvas.Ellipse(Left, Top, Left + 2 + Draw(40), Top + 2 + Draw(40));
            }
        }
        RunEventLoopBriefly();
        const std::string Difference = FirstDifference(OnScreen(*View), Image.Picture());
        ASSERT_EQ(Difference, "") << "round " << Round;
    }
}

// A window that covered the picture goes away: the server asks for the
// uncovered part, which must come from the picture as it is now, changes
// made while it was covered included.
TEST_F(TSharedPictureTest, ShowsThePictureAgainWhenUncovered) {
    Image.Canvas().Brush.Color = clRed;
    Image.Canvas().FillRect({10, 10, 60, 50});
    RunEventLoopBriefly();
    QWidget Cover;
    Cover.setGeometry(Form.Window()->geometry().adjusted(20, 20, 20, 20));
    Cover.show();
    WaitUntilExposed(Cover);
    Image.Canvas().Brush.Color = clBlack;
    Image.Canvas().FillRect({40, 40, 150, 110});
    Cover.hide();
    EXPECT_EQ(DifferenceOnceShown(*View, Image.Picture()), "");
}

// Closing a window may cost the control its window on the server; shown
// again, it gets a new one, which must show the picture and what is drawn
// after.
TEST_F(TSharedPictureTest, ShowsThePictureInAWindowShownAgain) {
    Form.Window()->close();
    RunEventLoopBriefly();
    Image.Canvas().Brush.Color = clRed;
    Image.Canvas().FillRect({10, 10, 60, 50});
    Form.Show();
    WaitUntilExposed(*Form.Window());
    Image.Canvas().Brush.Color = clYellow;
    Image.Canvas().Ellipse(50, 30, 90, 70);
    EXPECT_EQ(DifferenceOnceShown(*View, Image.Picture()), "");
}

// Run on a screen scaled twice: put one for one, the picture would fill a
// quarter of its window, so Qt is left to show it, scaled.
TEST(TScaledSharedPictureTest, LeavesAScaledScreenToQt) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TForm Form("", Width, Height);
    TImage Image(&Form, 0, 0, Width, Height);
    Image.Canvas().Brush.Color = clRed;
    Image.Canvas().Ellipse(10, 10, 90, 70);
    Form.Show();
    WaitUntilExposed(*Form.Window());
    QWidget* View = Form.Window()->findChild<QWidget*>();
    ASSERT_NE(View, nullptr);
    ASSERT_EQ(View->devicePixelRatioF(), 2) << "run with QT_SCALE_FACTOR=2";
    EXPECT_FALSE(View->testAttribute(Qt::WA_PaintOnScreen));
    const QImage Scaled = Image.Picture().scaled(2 * Width, 2 * Height, Qt::IgnoreAspectRatio,
                                                 Qt::FastTransformation);
    EXPECT_EQ(DifferenceOnceShown(*View, Scaled), "");
}

} // namespace
