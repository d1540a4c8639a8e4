// The game on a Wayland compositor, judged by the compositor's own
// screenshots. wayland_game_test.py starts the compositor and runs this with
// QT_QPA_PLATFORM=wayland. No tool outside can send input to a Wayland
// window, so the clicks and keys come from here, through Qt's input path.
#include "Application.h"
#include "Buttons.h"
#include "EventLoop.h"
#include "Pictures.h"
#include "THra.h"
#include "TestFolders.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr QRgb MenuColour = 0xFF80FF80;
constexpr QRgb PlayerYellow = 0xFFFFFF00;
constexpr int MenuWidth = 336, MenuHeight = 510;
const QPoint LightInMenu(104, 184);
// Cars never come below this line; the player starts under it.
constexpr int LanesBottom = 540;
// Long enough for a drawn change to reach the compositor's screen.
constexpr int SettleMs = 150;

// Screen pixels per pixel of a picture: the compositor's scale, which the
// driver passes on. Qt scales every window by it.
int Scale() {
    const char* Named = std::getenv("KRELVINA_SCALE");
    return Named ? std::atoi(Named) : 1;
}

// A picture as a window shows it on a scaled screen: each pixel a square.
QImage OnScreen(const QImage& Picture) {
    return Picture.scaled(Picture.size() * Scale(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The program as it starts: its data files in a folder of their own, which
// also keeps the saved game, and its three windows.
class TProgram : public testing::Environment {
public:
    static inline std::optional<TDataFolder> Folder;
    static inline std::vector<std::string> Messages;

    void SetUp() override {
        Folder.emplace(ProcessFolder("wayland"), KRELVINA_DATA_DIR);
        // A box would stand over the game; none is expected, so each is
        // recorded and fails the test that caused it.
        Application.OnMessageBox = [](const std::string& Text, const std::string&, int) {
            Messages.push_back(Text);
            return 1;
        };
        Application.OnException = [](const std::string& Text) { Messages.push_back(Text); };
        Form1 = Application.CreateForm<TForm1>();
        Form2 = Application.CreateForm<TForm2>();
        Form3 = Application.CreateForm<TForm3>();
    }
    void TearDown() override {
        // The loop ends as it starts; Run then destroys the windows.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        Application.Run();
        Folder.reset();
    }
};

const auto* const Program = testing::AddGlobalTestEnvironment(new TProgram);

bool WaitFor(const std::function<bool()>& Done, int Ms) {
    for (int Waited = 0; !Done(); Waited += 20) {
        if (Waited >= Ms) {
            return false;
        }
        RunEventLoopFor(20);
    }
    return true;
}

fs::path ShotFolder() {
    const char* Named = std::getenv("KRELVINA_SHOTS");
    return Named ? fs::path(Named) : fs::current_path() / "wayland-shots";
}

// The whole screen as the compositor shows it, kept as Name.png. The
// screenshot client names its file by the second, so each gets a folder.
QImage Screenshot(const std::string& Name) {
    QTemporaryDir Dir;
    QProcess Shooter;
    Shooter.setWorkingDirectory(Dir.path());
    QEventLoop Loop;
    QObject::connect(&Shooter, &QProcess::finished, &Loop, &QEventLoop::quit);
    QObject::connect(&Shooter, &QProcess::errorOccurred, &Loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &Loop, &QEventLoop::quit);
    Shooter.start(QStringLiteral("weston-screenshooter"), {});
    // The program goes on running meanwhile, as it would.
    Loop.exec();
    const QStringList Files = QDir(Dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    if (Shooter.state() != QProcess::NotRunning || Shooter.exitCode() != 0 || Files.size() != 1) {
        ADD_FAILURE() << "weston-screenshooter took no screenshot for " << Name << ": "
                      << Shooter.readAllStandardError().toStdString();
        return {};
    }
    const fs::path Kept = ShotFolder() / (Name + ".png");
    fs::create_directories(Kept.parent_path());
    fs::remove(Kept);
    fs::copy_file(QDir(Dir.path()).filePath(Files.front()).toStdString(), Kept);
    QImage Shot(QString::fromStdString(Kept.string()));
    return Shot.convertToFormat(QImage::Format_RGB32);
}

// Whether the screenshot shows Picture at At; both are of a format without
// alpha, so only the colours count.
bool SameAt(const QImage& Shot, const QImage& Picture, QPoint At) {
    return FirstDifference(Shot.copy(QRect(At, Picture.size())), Picture).empty();
}

// Where the screenshot shows Picture pixel for pixel, if anywhere: a window
// stands where the compositor put it, which the program cannot know.
std::optional<QPoint> Find(const QImage& Shot, QImage Picture) {
    Picture = Picture.convertToFormat(QImage::Format_RGB32);
    std::vector<QPoint> Samples;
    for (int Y = 0; Y < Picture.height(); Y += 15) {
        for (int X = 0; X < Picture.width(); X += 15) {
            Samples.emplace_back(X, Y);
        }
    }
    for (int Top = 0; Top + Picture.height() <= Shot.height(); ++Top) {
        for (int Left = 0; Left + Picture.width() <= Shot.width(); ++Left) {
            bool Candidate = true;
            for (const QPoint& P : Samples) {
                if ((Shot.pixel(Left + P.x(), Top + P.y()) ^ Picture.pixel(P)) & 0xFFFFFF) {
                    Candidate = false;
                    break;
                }
            }
            if (Candidate && SameAt(Shot, Picture, {Left, Top})) {
                return QPoint(Left, Top);
            }
        }
    }
    return std::nullopt;
}

// The smallest rectangle holding every pixel of this colour inside Area.
QRect Bounds(const QImage& Shot, QRgb Colour, const QRect& Area) {
    QRect Found;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        for (int X = Area.left(); X <= Area.right(); ++X) {
            if (!((Shot.pixel(X, Y) ^ Colour) & 0xFFFFFF)) {
                Found |= QRect(X, Y, 1, 1);
            }
        }
    }
    return Found;
}

void ShowMenu() {
    Form1->Show();
    ASSERT_TRUE(WaitFor([] { return Form1->Window()->windowHandle()->isExposed(); }, 5000))
        << "the compositor never showed the menu";
    RunEventLoopFor(SettleMs);
}

TEST(TWaylandGameTest, RunsOnWaylandAtTheCompositorsScale) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    ASSERT_NO_FATAL_FAILURE(ShowMenu());
    EXPECT_EQ(Form1->Window()->devicePixelRatioF(), Scale());
}

// The menu stands whole where the compositor put it, each pixel scaled as
// the screen is, and its traffic light goes on changing there.
TEST(TWaylandGameTest, MenuShowsItsTrafficLightChanging) {
    ASSERT_NO_FATAL_FAILURE(ShowMenu());
    const std::unique_ptr<TBitmap>* Frames[] = {&B1, &B2, &B3};
    std::vector<int> Seen; // the frames shown, a change at a time
    // The light changes every 300 ms and a screenshot takes a quarter to
    // half a second; the waits between them differ so that no rhythm hides
    // a change.
    for (int Shot = 1; Shot <= 10 && Seen.size() < 3; ++Shot) {
        const std::string Name = "menu-" + std::to_string(Shot);
        const QImage Screen = Screenshot(Name);
        ASSERT_FALSE(Screen.isNull());
        const QRect Menu = Bounds(Screen, MenuColour, Screen.rect());
        ASSERT_EQ(Menu.width(), MenuWidth * Scale()) << Name << ": the menu is not shown whole";
        ASSERT_EQ(Menu.height(), MenuHeight * Scale()) << Name << ": the menu is not shown whole";
        int Shown = -1;
        for (int Frame = 0; Frame < 3; ++Frame) {
            if (SameAt(Screen, OnScreen((*Frames[Frame])->Picture()),
                       Menu.topLeft() + LightInMenu * Scale())) {
                Shown = Frame;
            }
        }
        ASSERT_NE(Shown, -1) << Name << ": the traffic light shows none of its frames";
        if (Seen.empty() || Seen.back() != Shown) {
            Seen.push_back(Shown);
        }
        RunEventLoopFor(70 * Shot);
    }
    EXPECT_GE(Seen.size(), 2U) << "the traffic light did not change on the screen";
}

// The game as the player sees it: each check pauses the game's clock for
// its screenshot, so that the program's own picture is what the screen
// must show pixel for pixel.
class TGameOnScreen {
public:
    QPoint Origin;  // where the compositor shows the game's image
    QRect Player;   // the yellow of the player's square, in screen pixels
    QImage Picture; // the program's picture at the last screenshot, as shown

    // False, with a failure added, unless the screen shows the picture.
    bool Look(const std::string& Name) {
        Form2->Timer1.SetEnabled(false);
        RunEventLoopFor(SettleMs);
        Picture = OnScreen(Form2->Image1.Picture());
        const QImage Screen = Screenshot(Name);
        Form2->Timer1.SetEnabled(true);
        if (Screen.isNull()) {
            return false;
        }
        if (Origin.isNull() || !SameAt(Screen, Picture, Origin)) {
            const std::optional<QPoint> Found = Find(Screen, Picture);
            if (!Found) {
                ADD_FAILURE() << Name << ": the screen does not show the game's picture";
                return false;
            }
            EXPECT_TRUE(Origin.isNull()) << Name << ": the game window moved";
            Origin = *Found;
        }
        // The road's edges carry yellow marks of their own.
        Player = Bounds(Screen, PlayerYellow,
                        QRect(Origin + QPoint(5, 0) * Scale(), QSize(490, 600) * Scale()))
                     .translated(-Origin);
        return true;
    }
};

void Press(Qt::Key Key) {
    QTest::keyClick(Form2->Window()->windowHandle(), Key);
    // A move shows at the next tick.
    RunEventLoopFor(60);
}

// Runs Game inside the game window's modal loop, which a click on ŠTART
// enters, and closes the window when it is done.
void PlayFromMenu(const std::function<void()>& Game) {
    QPushButton* Start = ButtonCaptioned(*Form1->Window(), "ŠTART");
    ASSERT_TRUE(Start);
    QTimer::singleShot(0, [Game] {
        Game();
        Form2->Window()->close();
    });
    QTest::mouseClick(Start, Qt::LeftButton);
}

TEST(TWaylandGameTest, GameRunsAndAnswersTheKeys) {
    ASSERT_NO_FATAL_FAILURE(ShowMenu());
    // The difficulty stays "Ľahká": a key in the box's text field would make
    // Qt ask a keyboard that a compositor without input devices never has.
    const fs::path Save = TProgram::Folder->Path() / SaveFileName;
    fs::remove(Save);

    bool Played = false;
    PlayFromMenu([&] {
        Played = true;
        ASSERT_TRUE(WaitFor([] { return Form2->Window()->windowHandle()->isExposed(); }, 5000))
            << "the compositor never showed the game window";
        // A compositor without input devices activates no window, so the
        // keys go to the game window's own input queue, as if it had the
        // keyboard.

        // Cars on the road, moving.
        const QImage Road(QStringLiteral("draha.bmp"));
        const auto CarsOnRoad = [&Road] {
            const QImage Now = Form2->Image1.Picture().convertToFormat(QImage::Format_RGB32);
            return Now.copy(0, 0, 500, LanesBottom) !=
                   Road.convertToFormat(QImage::Format_RGB32).copy(0, 0, 500, LanesBottom);
        };
        ASSERT_TRUE(WaitFor(CarsOnRoad, 10000)) << "no car came";
        TGameOnScreen Screen;
        ASSERT_TRUE(Screen.Look("game-1"));
        const QImage First = Screen.Picture;
        RunEventLoopFor(300);
        ASSERT_TRUE(Screen.Look("game-2"));
        const QRect Lanes(0, 0, 500 * Scale(), LanesBottom * Scale());
        EXPECT_NE(First.copy(Lanes), Screen.Picture.copy(Lanes))
            << "the cars did not move on the screen";

        // The player's square: 5 px up for each press.
        ASSERT_FALSE(Screen.Player.isEmpty()) << "game-2: the player's yellow square is not shown";
        const QPoint Start = Screen.Player.topLeft();
        for (int Step = 1; Step <= 3; ++Step) {
            Press(Qt::Key_Up);
            const std::string Name = "up-" + std::to_string(Step);
            ASSERT_TRUE(Screen.Look(Name));
            EXPECT_EQ(Screen.Player.topLeft(), Start - QPoint(0, 5 * Step * Scale())) << Name;
        }

        // S saves where the player stands; after two more steps, N brings
        // the player back there.
        Press(Qt::Key_S);
        ASSERT_TRUE(fs::is_regular_file(Save)) << "S wrote no " << SaveFileName;
        EXPECT_GT(fs::file_size(Save), 0U);
        const QRect Saved = Screen.Player;
        Press(Qt::Key_Up);
        Press(Qt::Key_Up);
        ASSERT_TRUE(Screen.Look("after-save"));
        EXPECT_EQ(Screen.Player, Saved.translated(0, -10 * Scale()));
        Press(Qt::Key_N);
        ASSERT_TRUE(Screen.Look("loaded"));
        EXPECT_EQ(Screen.Player, Saved) << "N did not bring the player back";
        EXPECT_TRUE(Form2->Timer1.Enabled());

        // A lost game's box, a window of its own, shows whole: the picture Qt
        // renders of it is on the screen pixel for pixel.
        const auto Recorded = Application.OnMessageBox;
        Application.OnMessageBox = nullptr;
        bool BoxShown = false;
        QTimer::singleShot(0, [&BoxShown] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box) {
                return;
            }
            BoxShown = true;
            EXPECT_EQ(Box->text(), QStringLiteral("Prehral/a si. Zrazilo ťa auto!"));
            EXPECT_TRUE(WaitFor([Box] { return Box->windowHandle()->isExposed(); }, 5000));
            RunEventLoopFor(SettleMs);
            const QImage Shown = Box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage Screen = Screenshot("lost");
            Box->close();
            EXPECT_TRUE(!Screen.isNull() && Find(Screen, Shown))
                << "lost: the end-of-game box is not on the screen";
        });
        Hra->Koniec(0);
        Application.OnMessageBox = Recorded;
        EXPECT_TRUE(BoxShown);
    });
    EXPECT_TRUE(Played);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(TProgram::Messages.empty()) << TProgram::Messages.front();
}

} // namespace
