// The image control on a real X server, run by display_cases.py once for
// every kind of server and screen in its table: with KRELVINA_DISPLAY_PATH
// "shared" the control must put its picture from memory it shares with the
// server, with "qt" leave it to Qt; either way the screen must show the
// picture, pixel for pixel.
#include "SharedPicture.h"

#include "Controls.h"
#include "EventLoop.h"
#include "ImageView.h"
#include "Pictures.h"
#include "StdCtrls.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Width = 160;
constexpr int Height = 120;

// Whether this run's server and screen must let the control share its
// picture's memory.
bool MustShare() {
    const char* Path = std::getenv("KRELVINA_DISPLAY_PATH");
    return Path && std::string(Path) == "shared";
}

// The window is on the screen once the server says so.
void WaitUntilExposed(QWidget& Window) {
    for (int I = 0; I < 200 && !Window.windowHandle()->isExposed(); ++I) {
        RunEventLoopBriefly();
    }
}

// Only the colour bits a screen of this depth keeps.
QImage AtDepth(const QImage& Image, int Depth) {
    const QImage Rgb32 = Image.convertToFormat(QImage::Format_RGB32);
    return Depth == 16
               ? Rgb32.convertToFormat(QImage::Format_RGB16).convertToFormat(QImage::Format_RGB32)
               : Rgb32;
}

// What the X server shows of the image control, in device pixels. The
// form's window is grabbed: asking the control for its own would give it one.
QImage OnScreen(QWidget& View) {
    QWidget& Form = *View.window();
    const double Ratio = View.devicePixelRatioF();
    const QImage Whole = Form.screen()->grabWindow(Form.winId()).toImage();
    const QRect Area(qRound(View.x() * Ratio), qRound(View.y() * Ratio),
                     qRound(View.width() * Ratio), qRound(View.height() * Ratio));
    return AtDepth(Whole.copy(Area), View.screen()->depth());
}

// The picture as a screen of the control's scale and depth shows it whole:
// each device pixel the picture pixel it falls in.
QImage AsShown(QWidget& View, const QImage& Picture) {
    const double Ratio = View.devicePixelRatioF();
    QImage Scaled(qRound(Picture.width() * Ratio), qRound(Picture.height() * Ratio),
                  QImage::Format_RGB32);
    Scaled.fill(Qt::magenta);
    QPainter Painter(&Scaled);
    Painter.scale(Ratio, Ratio);
    Painter.drawImage(0, 0, Picture);
    Painter.end();
    return AtDepth(Scaled, View.screen()->depth());
}

// The screen may show a picture only after the server has asked for it
// again; empty once the control shows its picture, or where it differs.
std::string DifferenceOnceShown(QWidget& View, const QImage& Picture) {
    std::string Difference = "never looked";
    for (int I = 0; I < 100 && !Difference.empty(); ++I) {
        RunEventLoopBriefly();
        Difference = FirstDifference(OnScreen(View), AsShown(View, Picture));
    }
    return Difference;
}

// Rounds of random drawing, some of which cover the whole picture as a
// game's tick does and some of which paint what is already there; after
// each the screen must show the picture.
class TRandomDrawing {
public:
    explicit TRandomDrawing(unsigned Seed) : Random(Seed) {}

    void Round(TImage& Image) {
        TCanvas& Canvas = Image.Canvas();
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
    }

private:
    std::mt19937 Random;
    const TColor Colours[4] = {clSilver, clRed, clBlack, clYellow};
    int Draw(int Most) { return static_cast<int>(Random() % Most); }
};

// Draws rounds, each shown when the event loop waits; empty when the screen
// showed the picture after every one, or the first round where it did not.
std::string FirstRoundShownWrong(TImage& Image, QWidget& View, int Rounds, unsigned Seed) {
    TRandomDrawing Drawing(Seed);
    for (int Round = 0; Round < Rounds; ++Round) {
        Drawing.Round(Image);
        RunEventLoopBriefly();
        const std::string Difference =
            FirstDifference(OnScreen(View), AsShown(View, Image.Picture()));
        if (!Difference.empty()) {
            return "round " + std::to_string(Round) + ": " + Difference;
        }
    }
    return {};
}

// The ids of the X windows whose parent is this one.
std::vector<std::uint32_t> ChildWindows(std::uint32_t Window) {
    auto* Connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> Tree(
        xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Window), nullptr), &std::free);
    if (!Tree) {
        return {};
    }
    const xcb_window_t* Children = xcb_query_tree_children(Tree.get());
    return {Children, Children + xcb_query_tree_children_length(Tree.get())};
}

class TDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "these tests need an X server";
        ASSERT_NE(std::getenv("KRELVINA_DISPLAY_PATH"), nullptr)
            << "run by display_cases.py, which says which path the control must take";
        Form.SetPosition(0, 0);
        Form.Show();
        WaitUntilExposed(*Form.Window());
        ASSERT_TRUE(Form.Window()->windowHandle()->isExposed());
        View = Form.Window()->findChild<QWidget*>();
        ASSERT_NE(View, nullptr);
        // Set only while the picture is put through shared memory.
        ASSERT_EQ(View->testAttribute(Qt::WA_PaintOnScreen), MustShare());
        RunEventLoopBriefly();
    }

    TForm Form{"", Width, Height};
    TImage Image{&Form, 0, 0, Width, Height};
    QWidget* View = nullptr;
};

TEST_F(TDisplayTest, ShowsEveryDrawingExactly) {
    EXPECT_EQ(FirstRoundShownWrong(Image, *View, 100, 5), "");
}

// A window that covered the picture goes away: the server asks for the
// uncovered part, which must come from the picture as it is now, changes
// made while it was covered included.
TEST_F(TDisplayTest, ShowsThePictureAgainWhenUncovered) {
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

// The form's windows on the server are destroyed while the game goes on
// drawing, and made again when it is shown: the new ones must show the
// picture and everything drawn after, on the same path as before.
TEST_F(TDisplayTest, ShowsThePictureInWindowsMadeAgain) {
    const WId Before = Form.Window()->winId();
    Form.Window()->hide();
    Form.Window()->windowHandle()->destroy();
    Image.Canvas().Brush.Color = clRed;
    Image.Canvas().FillRect({10, 10, 60, 50});
    RunEventLoopBriefly();
    Form.Show();
    WaitUntilExposed(*Form.Window());
    ASSERT_NE(Form.Window()->winId(), Before) << "the form kept its window";
    EXPECT_EQ(View->testAttribute(Qt::WA_PaintOnScreen), MustShare());
    EXPECT_EQ(DifferenceOnceShown(*View, Image.Picture()), "");
    EXPECT_EQ(FirstRoundShownWrong(Image, *View, 30, 7), "");
}

// The server lets go of the shared memory while the game runs: the puts
// it refuses must turn the control over to Qt, which shows the picture
// whole again and every drawing after.
TEST_F(TDisplayTest, TurnsToQtWhenTheServerRefusesAPut) {
    ASSERT_TRUE(MustShare()) << "only a control that shares its picture can be refused";
    EXPECT_EQ(FirstRoundShownWrong(Image, *View, 5, 3), "");
    TSharedPicture::DetachAllOnServer();
    Image.Canvas().Brush.Color = clRed;
    Image.Canvas().Ellipse(20, 20, 100, 90);
    for (int I = 0; I < 100 && View->testAttribute(Qt::WA_PaintOnScreen); ++I) {
        RunEventLoopBriefly();
    }
    ASSERT_FALSE(View->testAttribute(Qt::WA_PaintOnScreen)) << "the refused put went unnoticed";
    EXPECT_EQ(DifferenceOnceShown(*View, Image.Picture()), "");
    EXPECT_EQ(FirstRoundShownWrong(Image, *View, 30, 11), "");
}

// A form full of controls beside its image control: only the image control
// may have an X window of its own inside the form's, and only where it puts
// its picture there.
TEST(TNativeWindowsTest, OnlyTheImageControlHasAWindowOfItsOwn) {
    TForm Form("", 400, 300);
    TButton Start(&Form, 200, 10, 80, 25, "ŠTART");
    TButton Rules(&Form, 200, 40, 80, 25, "Pravidlá");
    TLabel Label(&Form, 200, 70, 80, 20, "Obtiažnosť");
    TComboBox Box(&Form, 200, 100, 80, 25, "Ľahká");
    TMemo Memo(&Form, 200, 130, 150, 100);
    TImage Image(&Form, 10, 10, Width, Height);
    Form.Show();
    WaitUntilExposed(*Form.Window());
    QWidget* View = nullptr;
    for (QObject* Child : Form.Window()->children()) {
        View = dynamic_cast<TImageView*>(Child) ? static_cast<QWidget*>(Child) : View;
    }
    ASSERT_NE(View, nullptr);
    std::vector<std::uint32_t> Expected;
    if (MustShare()) {
        ASSERT_NE(View->internalWinId(), 0u) << "the image control has no window to put on";
        Expected.push_back(static_cast<std::uint32_t>(View->internalWinId()));
    }
    EXPECT_EQ(ChildWindows(static_cast<std::uint32_t>(Form.Window()->winId())), Expected);
}

} // namespace
