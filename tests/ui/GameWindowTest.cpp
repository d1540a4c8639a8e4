#include "Application.h"
#include "Keys.h"
#include "KrelvinaUnit.h"
#include "NamedCases.h"
#include "UiFixture.h"
#include "unit2.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game window prepared by the tests; it is put back to "no game" after
// each. Keys reach it as Qt key events; the virtual-key codes its handler
// receives are recorded.
class TGameWindowTest : public TUiTest {
protected:
    TForm2* Window = Form2;
    std::function<void(std::uint16_t&)> Handler = Window->OnKeyDown;
    std::vector<std::uint16_t> Delivered;

    void SetUp() override {
        TUiTest::SetUp();
        Window->OnKeyDown = [this](std::uint16_t& Key) {
            Delivered.push_back(Key);
            Handler(Key);
        };
    }
    void TearDown() override {
        Window->OnKeyDown = Handler;
        Window->FormDestroy();
        Window->Timer1.SetEnabled(false);
        TUiTest::TearDown();
    }

    void Press(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, bool AutoRepeat = false) {
        QKeyEvent Event(QEvent::KeyPress, Key, Modifiers, QString(), AutoRepeat);
        QCoreApplication::sendEvent(Window->Window(), &Event);
    }
};

TEST_F(TGameWindowTest, NewGameRunsAndTheKeysMoveThePlayer) {
    SetObtiaznost(0);
    ASSERT_TRUE(Hra);
    EXPECT_TRUE(Window->Timer1.Enabled());
    EXPECT_EQ(PocetPruhov, 3);
    EXPECT_EQ(Hra->C, &Window->Image1);

    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Left);
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(Hra->Hrac->FX, 240);
    EXPECT_EQ(Hra->Hrac->FY, 595);

    Press(Qt::Key_S);
    EXPECT_TRUE(fs::is_regular_file(SaveFileName));
}

// The key comes by reference, as the game's definition has it: the window
// plays every key it acts on, ignores the others, and gives each back as it
// was given.
TEST_F(TGameWindowTest, KeyHandlerPlaysTheKeyAndLeavesItAsItCame) {
    const struct {
        const char* Name;
        std::uint16_t Key;
        double X, Y; // where the player stands afterwards
        bool Saved;
    } Steps[] = {
        {"left", VK_LEFT, 230, 600, false},      {"up", VK_UP, 230, 595, false},
        {"up again", VK_UP, 230, 590, false},    {"save", VK_S, 230, 590, true},
        {"right", VK_RIGHT, 235, 590, true},     {"down", VK_DOWN, 235, 595, true},
        {"load the save", VK_N, 230, 590, true}, {"another letter", 'A', 230, 590, true},
    };
    SetObtiaznost(0);
    for (const auto& Step : Steps) {
        std::uint16_t Given = Step.Key;
        Window->FormKeyDown(Given);
        EXPECT_EQ(Given, Step.Key) << Step.Name;
        EXPECT_EQ(Hra->Hrac->FX, Step.X) << Step.Name;
        EXPECT_EQ(Hra->Hrac->FY, Step.Y) << Step.Name;
        EXPECT_EQ(fs::exists(SaveFileName), Step.Saved) << Step.Name;
    }
}

TEST_F(TGameWindowTest, EndedGameIgnoresMovesAndSavingButLoads) {
    SetObtiaznost(1);
    Hra->Koniec(0);
    ASSERT_FALSE(Window->Timer1.Enabled());
    Press(Qt::Key_Up);
    Press(Qt::Key_S);
    EXPECT_EQ(Hra->Hrac->FY, 600);
    EXPECT_FALSE(fs::exists(SaveFileName));

    // Without a save, N lets the ended game run on.
    Press(Qt::Key_N);
    EXPECT_TRUE(Window->Timer1.Enabled());
}

TEST_F(TGameWindowTest, ResumingLoadsTheSaveOrStartsAtMediumDifficulty) {
    Nacitaj();
    EXPECT_EQ(Obtiaznost, 1);
    EXPECT_EQ(PocetPruhov, 5);
    EXPECT_TRUE(Window->Timer1.Enabled());

    SetObtiaznost(2);
    Press(Qt::Key_Up);
    Press(Qt::Key_S);
    SetObtiaznost(0);
    Nacitaj();
    EXPECT_EQ(Obtiaznost, 2);
    EXPECT_EQ(PocetPruhov, 8);
    EXPECT_EQ(Hra->Hrac->FY, 595);
}

struct TKeyCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    bool AutoRepeat;
    std::vector<std::uint16_t> Delivered; // the virtual-key codes the handler gets
    double X, Y;                          // where the player stands afterwards
    bool Saved;
};

class TGameWindowKeyTest : public TGameWindowTest, public testing::WithParamInterface<TKeyCase> {};

TEST_P(TGameWindowKeyTest, KeyEventReachesTheGameAsItsVirtualKey) {
    const TKeyCase& Case = GetParam();
    SetObtiaznost(0);
    Press(Case.Key, Case.Modifiers, Case.AutoRepeat);
    EXPECT_EQ(Delivered, Case.Delivered);
    EXPECT_EQ(Hra->Hrac->FX, Case.X);
    EXPECT_EQ(Hra->Hrac->FY, Case.Y);
    EXPECT_EQ(fs::exists(SaveFileName), Case.Saved);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TGameWindowKeyTest,
    testing::Values(
        TKeyCase{"Up", Qt::Key_Up, Qt::NoModifier, false, {VK_UP}, 235, 595, false},
        TKeyCase{"UpRepeated", Qt::Key_Up, Qt::NoModifier, true, {VK_UP}, 235, 595, false},
        TKeyCase{"ShiftLeft", Qt::Key_Left, Qt::ShiftModifier, false, {VK_LEFT}, 230, 600, false},
        TKeyCase{"ShiftS", Qt::Key_S, Qt::ShiftModifier, false, {VK_S}, 235, 600, true},
        TKeyCase{"SRepeated", Qt::Key_S, Qt::NoModifier, true, {VK_S}, 235, 600, true},
        TKeyCase{"OtherLetter", Qt::Key_A, Qt::NoModifier, false, {'A'}, 235, 600, false},
        TKeyCase{"ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, false, {}, 235, 600, false},
        TKeyCase{"FunctionKey", Qt::Key_F1, Qt::NoModifier, false, {}, 235, 600, false}),
    TCaseName{});

// A failing key or tick is reported while the game stands still: no tick
// runs under the report, and the game runs on once it is closed.
TEST_F(TGameWindowTest, GameStandsStillWhileAFailureIsReported) {
    SetObtiaznost(2);
    fs::create_directory(SaveFileName); // saving over a folder fails
    const std::function<void()> Tick = Window->Timer1.OnTimer;
    int Ticks = 0;
    Window->Timer1.OnTimer = [&] {
        ++Ticks;
        Tick();
    };
    std::vector<int> TicksUnderTheReport;
    bool RunningUnderTheReport = true;
    Application.OnException = [&](const std::string& Message) {
        Reports.push_back(Message);
        RunningUnderTheReport = Window->Timer1.Enabled();
        const int Before = Ticks;
        QTest::qWait(200);
        TicksUnderTheReport.push_back(Ticks - Before);
    };

    Press(Qt::Key_S);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_FALSE(RunningUnderTheReport);
    EXPECT_EQ(TicksUnderTheReport, std::vector<int>{0});
    EXPECT_TRUE(Window->Timer1.Enabled());
    const int AfterTheReport = Ticks;
    QTest::qWait(200);
    EXPECT_GT(Ticks, AfterTheReport);

    // A refused load while the game has ended leaves it ended.
    Hra->Koniec(0);
    fs::remove(SaveFileName);
    std::ofstream(SaveFileName) << "x";
    Press(Qt::Key_N);
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_FALSE(Window->Timer1.Enabled());
    Window->Timer1.OnTimer = Tick;
}

TEST_F(TGameWindowTest, MissingRoadPictureLeavesNoGame) {
    SetObtiaznost(1);
    fs::remove("draha.bmp");
    EXPECT_ANY_THROW(SetObtiaznost(2));
    EXPECT_FALSE(Hra);
    EXPECT_FALSE(Window->Timer1.Enabled());
}

} // namespace
