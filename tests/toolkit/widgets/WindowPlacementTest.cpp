#include "WindowPlacement.h"

#include "Controls.h"
#include "NamedCases.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace {

struct TPlacementCase {
    const char* Name;
    QRect Frame, Available;
    QPoint Expected;
};

class TWindowPlacementTest : public testing::TestWithParam<TPlacementCase> {};

// The game window's frame (502 x 600 client, a 1-pixel border and a
// 22-pixel title bar) at its stored place, on screens of several sizes.
const QRect GameFrame(833, 81, 504, 624);

TEST_P(TWindowPlacementTest, MovesTheFrameOntoTheAreaJustFarEnough) {
    const TPlacementCase& Case = GetParam();
    EXPECT_EQ(PlacedFrameTopLeft(Case.Frame, Case.Available), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TWindowPlacementTest,
    testing::Values(
        TPlacementCase{"FitsOnALargeScreen", GameFrame, {0, 0, 1600, 1000}, {833, 81}},
        TPlacementCase{"TouchesEveryEdgeExactly", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {0, 0}},
        TPlacementCase{
            "TouchesTheRightAndBottomEdges", {776, 96, 504, 624}, {0, 0, 1280, 720}, {776, 96}},
        TPlacementCase{"OffTheRightEdge", GameFrame, {0, 0, 1280, 720}, {776, 81}},
        TPlacementCase{"OffTheRightEdgeOfASmallerScreen", GameFrame, {0, 0, 1024, 768}, {520, 81}},
        TPlacementCase{"OffTheBottomEdge", {100, 500, 300, 200}, {0, 0, 1024, 600}, {100, 400}},
        TPlacementCase{"OffTheRightAndBottomEdges", GameFrame, {0, 0, 1024, 600}, {520, 0}},
        TPlacementCase{"OffTheLeftAndTopEdges", {-40, -10, 300, 200}, {0, 0, 800, 600}, {0, 0}},
        // A panel takes the top 30 pixels and the left 48 of the screen.
        TPlacementCase{"BelowAPanel", {335, 10, 338, 535}, {0, 30, 1280, 690}, {335, 30}},
        TPlacementCase{"BesideAPanel", {20, 86, 338, 535}, {48, 0, 1232, 720}, {48, 86}},
        // A second screen to the right of a 1600-pixel one.
        TPlacementCase{
            "FitsOnASecondScreen", {1700, 81, 504, 624}, {1600, 0, 1024, 768}, {1700, 81}},
        TPlacementCase{
            "OffTheRightOfASecondScreen", {2433, 81, 504, 624}, {1600, 0, 1024, 768}, {2120, 81}},
        // Longer than the area: its top-left corner goes to the area's, so
        // the title bar stays in reach; it is not made smaller.
        TPlacementCase{"WiderThanTheArea", {100, 50, 900, 300}, {0, 0, 800, 600}, {0, 50}},
        TPlacementCase{"TallerThanTheArea", {833, 81, 504, 624}, {0, 24, 1280, 576}, {776, 24}},
        TPlacementCase{"NoArea", {833, 81, 504, 624}, {}, {833, 81}}),
    TCaseName{});

// The hook in showing a form, on the test screen (the offscreen platform's,
// with no window manager). A window's position is its frame's.
class TFormOnScreenTest : public testing::Test {
protected:
    QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
    TForm Form{"okno", 300, 200};
    QWidget& Window = *Form.Window();
};

// Near the screen's bottom-right corner, room left for a small frame.
TEST_F(TFormOnScreenTest, AWindowThatFitsOpensWhereAnyWindowWould) {
    const QPoint Stored(Screen.right() + 1 - 300 - 10, Screen.bottom() + 1 - 200 - 10);
    QWidget Plain;
    Plain.resize(300, 200);
    Plain.move(Stored);
    Plain.show();
    Form.SetPosition(Stored.x(), Stored.y());
    Form.Show();
    EXPECT_EQ(Window.geometry(), Plain.geometry());
}

TEST_F(TFormOnScreenTest, AWindowOffTheScreenOpensMovedOntoItKeepingItsSize) {
    Form.SetPosition(Screen.right() - 250, Screen.bottom() - 20);
    Form.Show();
    EXPECT_EQ(Window.size(), QSize(300, 200));
    EXPECT_EQ(Window.frameGeometry().bottomRight(), Screen.bottomRight());
    // Moved off the screen while open, as a player may drag it, it stays;
    // shown again, it is brought back.
    const QPoint Dragged(Screen.left() - 100, Screen.top() + 5);
    Window.move(Dragged);
    EXPECT_EQ(Window.pos(), Dragged);
    Window.hide();
    Form.Show();
    EXPECT_EQ(Window.pos(), QPoint(Screen.left(), Screen.top() + 5));
    EXPECT_EQ(Window.size(), QSize(300, 200));
}

} // namespace
