// Ending the program: from the error report, in a real child process that
// runs the whole program (its windows and the message loop), and
// EndProgram itself.
#include "Application.h"
#include "Buttons.h"
#include "EventBoundary.h"
#include "Files.h"
#include "GameFolder.h"
#include "NamedCases.h"
#include "RobotUnit.h"
#include "SavedGame.h"
#include "TestFolders.h"
#include "Timer.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The child process runs the test from its start again; it must find the
// folder its parent prepared, not make one of its own.
const char* const FolderVariable = "KRELVINA_EXIT_TEST_FOLDER";

using TFolderContent = std::map<std::string, std::string>;

TFolderContent ContentOf(const fs::path& Folder) {
    TFolderContent Content;
    for (const auto& Entry : fs::directory_iterator(Folder)) {
        std::ifstream File(Entry.path(), std::ios::binary);
        Content[Entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(File), {});
    }
    return Content;
}

// The polling timers belong to the application, so that none is left to
// nothing whichever way the child ends.

// Clicks "Ukončiť program" on the error report as soon as one comes up.
void QuitOnTheFirstReport() {
    auto* Poll = new QTimer(QCoreApplication::instance());
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QPushButton* Quit =
            Box && Box->isVisible() ? ButtonCaptioned(*Box, "Ukončiť program") : nullptr;
        if (Quit) {
            Poll->stop();
            QTest::mouseClick(Quit, Qt::LeftButton);
        }
    });
    Poll->start();
}

// Does Step once the condition holds, checking every few milliseconds.
void When(std::function<bool()> Ready, std::function<void()> Step) {
    auto* Poll = new QTimer(QCoreApplication::instance());
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Ready, Step] {
        if (Ready()) {
            Poll->stop();
            Step();
        }
    });
    Poll->start();
}

// The parent waits for its child without a limit: a child that hangs (a
// report nobody answers, a loop that never ends) is ended by the kernel at a
// deadline instead, which fails the test as killed by SIGALRM, and with its
// parent if that is killed first.
void EndTheChildAtADeadline() {
    constexpr unsigned DeadlineSeconds = 30;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(DeadlineSeconds);
}

// The program as it starts: the menu and the rules window, then the message
// loop; the game window comes with the first game.
[[noreturn]] void RunTheProgram() {
    QuitOnTheFirstReport();
    Form1 = Application.CreateForm<TForm1>();
    Form3 = Application.CreateForm<TForm3>();
    std::exit(Application.Run());
}

void ClickStart() {
    When([] { return Form1 && Form1->Visible(); },
         [] { QTest::mouseClick(ButtonCaptioned(*Form1->Window(), "ŠTART"), Qt::LeftButton); });
}

void PressNInTheGame() {
    ClickStart();
    When([] { return Form2 && Form2->Visible(); },
         [] { QTest::keyClick(Form2->Window(), Qt::Key_N); });
}

struct TDepth {
    const char* Name;
    std::function<void()> Prepare; // in the folder, before the program starts
    std::function<void()> Play;    // what the player does once it runs
};

// A medium game, five lanes, with the player at the start and one car in the
// top lane. The game never saves a car of speed 0, and refuses to load one.
TSavedGame OneCarOfSpeed(std::int32_t Speed) {
    return {1, 235, 600, {{{0x10, 100, Speed}}, {}, {}, {}, {}}};
}

// The saved game as the game writes it, cut after Length bytes.
void WriteSave(const TSavedGame& Game, std::size_t Length = SIZE_MAX) {
    std::vector<std::uint8_t> Bytes = EncodeSavedGame(Game);
    Bytes.resize(std::min(Bytes.size(), Length));
    ReplaceFileBytes(SaveFileName, Bytes);
}

const TDepth Depths[] = {
    {"at start-up, the traffic light missing", [] { fs::remove("semafor.bmp"); }, [] {}},
    {"at start-up, the rules missing", [] { fs::remove("pravidla.txt"); }, [] {}},
    {"in the menu's click, the road missing", [] { fs::remove("draha.bmp"); }, ClickStart},
    {"in a key of the game window shown modally, a truncated save",
     [] { WriteSave(OneCarOfSpeed(5), 3); }, PressNInTheGame},
    {"in a key of the game window, a save refused for its speed",
     [] { WriteSave(OneCarOfSpeed(0)); }, PressNInTheGame},
};

class TProgramExitTest : public testing::TestWithParam<TDepth> {
protected:
    std::optional<TDataFolder> Folder;

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        fs::path Path;
        if (const char* Inherited = std::getenv(FolderVariable)) {
            Path = Inherited;
        } else {
            Path = ProcessFolder("exit");
            setenv(FolderVariable, Path.c_str(), 1);
        }
        Folder.emplace(Path, KRELVINA_DATA_DIR);
    }
    void TearDown() override {
        Folder.reset();
        unsetenv(FolderVariable);
    }
};

TEST_P(TProgramExitTest, QuittingFromTheReportEndsWithStatusOneAndWritesNothing) {
    GetParam().Prepare();
    const TFolderContent Before = ContentOf(Folder->Path());
    EXPECT_EXIT(
        {
            EndTheChildAtADeadline();
            GetParam().Play();
            RunTheProgram();
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(ContentOf(Folder->Path()), Before);
}

INSTANTIATE_TEST_SUITE_P(Depths, TProgramExitTest, testing::ValuesIn(Depths), TCaseName{});

} // namespace

namespace {

// A tick of a window shown modally fails, as a game's tick would.
int QuitFromATick() {
    QuitOnTheFirstReport();
    TForm Game("hra", 200, 200);
    TTimer Timer(20);
    Timer.OnTimer = [] { throw std::runtime_error("chyba počas ťahu"); };
    Timer.SetEnabled(true);
    Game.ShowModal();
    return Application.Run();
}

TEST(TProgramExitFromATickTest, EndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EndTheChildAtADeadline();
            std::exit(QuitFromATick());
        },
        testing::ExitedWithCode(1), "");
}

// Ending is at once, from wherever it is called, with the status given; what
// a stream still holds in its buffer is written out first.
TEST(TEndProgramTest, EndsAtOnceAndWritesTheStreamsOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static char Buffer[256];
            std::setvbuf(stderr, Buffer, _IOFBF, sizeof Buffer);
            std::fputs("written before the end", stderr);
            EndProgram(3);
        },
        testing::ExitedWithCode(3), "written before the end");
}

// Clicks OK on the first message box as soon as one comes up, and writes
// what the box said to the error output, where the parent reads it.
void CloseTheFirstBox() {
    When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [] {
             auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             std::cerr << "box: " << Box->text().toStdString() << std::endl;
             QTest::mouseClick(Box->button(QMessageBox::Ok), Qt::LeftButton);
         });
}

// A robot made where no window has an image control: the program says so
// and ends, as a failure.
int DrawWithoutASurface() {
    CloseTheFirstBox();
    TForm Menu("menu", 200, 200);
    TRobot Robot;
    return Application.Run();
}

TEST(TProgramExitWithoutASurfaceTest, SaysSoAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(DrawWithoutASurface()), testing::ExitedWithCode(1),
                "box: vadná aplikácia - Robot nenašiel grafickú plochu\n");
}

} // namespace
