/*
 * Checks how handlers behave when the event loop or a sent event calls them: a timer ticks only
 * while enabled, and keys reach a form as virtual-key codes. An exception thrown in either kind of
 * handler must end as its message in Application.OnException, with the caller carrying on. The
 * fixture gathers those messages in Reports, which the tests with throwing handlers compare with
 * what was thrown.
 */
#include "Application.h"
#include "Controls.h"
#include "EventLoop.h"
#include "Keys.h"
#include "Timer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct TEventBoundaryTest : testing::Test {
    std::vector<std::string> Reports;
    void SetUp() override {
        Application.OnException = [this](const std::string& Message) {
            Reports.push_back(Message);
        };
    }
    // The handler captures this fixture, while Application outlives it; left in place, it would
    // write to a destroyed Reports.
    void TearDown() override { Application.OnException = nullptr; }
};

TEST_F(TEventBoundaryTest, TimerTicksOnlyWhileEnabled) {
    TTimer Timer(5);
    int Ticks = 0;
    Timer.OnTimer = [&] { ++Ticks; };
    RunEventLoopFor(50);
    EXPECT_EQ(Ticks, 0);

    Timer.SetEnabled(true);
    RunEventLoopFor(100);
    EXPECT_GT(Ticks, 0);
    EXPECT_TRUE(Timer.Enabled());

    // A handler may stop its own timer; nothing ticks afterwards.
    Timer.OnTimer = [&] {
        ++Ticks;
        Timer.SetEnabled(false);
    };
    // This wait must see one tick: without it the timer would still be enabled and the last check
    // would fail.
    RunEventLoopFor(30);
    const int Stopped = Ticks;
    RunEventLoopFor(50);
    EXPECT_EQ(Ticks, Stopped);
    EXPECT_FALSE(Timer.Enabled());
}

TEST_F(TEventBoundaryTest, ErrorInATimerHandlerIsReportedAndTheTimerGoesOn) {
    TTimer Timer(5);
    int Ticks = 0;
    Timer.OnTimer = [&] {
        ++Ticks;
        throw std::runtime_error("Cannot open \"draha.bmp\"");
    };
    Timer.SetEnabled(true);
    RunEventLoopFor(100);
    // The second tick shows that the first exception did not stop the timer. Each tick throws
    // once, so 2 ticks must give 2 reports.
    ASSERT_GE(Ticks, 2);
    EXPECT_EQ(Reports.size(), static_cast<std::size_t>(Ticks));
    EXPECT_EQ(Reports.front(), "Cannot open \"draha.bmp\"");
    EXPECT_TRUE(Timer.Enabled());
}

TEST_F(TEventBoundaryTest, KeysArriveAsVirtualKeyCodes) {
    TForm Form("klávesy", 50, 50);
    std::vector<std::uint16_t> Keys;
    Form.OnKeyDown = [&](std::uint16_t& Key) {
        Keys.push_back(Key);
        // The key is recorded before the throw, so S appears in both Keys and Reports.
        if (Key == VK_S) {
            throw std::runtime_error("disk full");
        }
    };
    const struct {
        int QtKey;
        Qt::KeyboardModifiers Modifiers;
    } Presses[] = {{Qt::Key_Left, Qt::NoModifier},   {Qt::Key_Up, Qt::NoModifier},
                   {Qt::Key_Right, Qt::NoModifier},  {Qt::Key_Down, Qt::NoModifier},
                   {Qt::Key_N, Qt::ControlModifier}, {Qt::Key_S, Qt::ShiftModifier},
                   {Qt::Key_F1, Qt::NoModifier}};
    for (const auto& Press : Presses) {
        QKeyEvent Event(QEvent::KeyPress, Press.QtKey, Press.Modifiers);
        QCoreApplication::sendEvent(Form.Window(), &Event);
    }
    // Seven presses give six codes: F1 never reaches the handler, and Ctrl or Shift does not alter
    // the letter's code.
    EXPECT_EQ(Keys, (std::vector<std::uint16_t>{VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_N, VK_S}));
    EXPECT_EQ(Reports, std::vector<std::string>{"disk full"});
}

} // namespace
