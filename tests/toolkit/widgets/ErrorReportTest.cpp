#include "Application.h"
#include "Buttons.h"
#include "Controls.h"
#include "EventBoundary.h"
#include "NamedCases.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Runs Answer on the first box that comes up modally, as a person would
// answer it once they see it: when it has the keyboard's focus, or after a
// while without it. Keeps what the box said and whether the answer ran, so
// that a test can tell a box answered from a box that never came; a box that
// has not come when this goes is not waited for any more.
class TBoxAnswer {
public:
    explicit TBoxAnswer(std::function<void(QMessageBox&)> Answer) {
        Poll.setInterval(5);
        Waited.start();
        QObject::connect(&Poll, &QTimer::timeout, [this, Answer] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            const QWidget* Focus = QApplication::focusWidget();
            const bool Focused = Box && Focus && Box->isAncestorOf(Focus);
            if (Box && Box->isVisible() && (Focused || Waited.hasExpired(2000))) {
                Poll.stop();
                Text = Box->text().toStdString();
                Answer(*Box);
                Answered = true;
            }
        });
        Poll.start();
    }

    std::string Text;      // what the box said
    bool Answered = false; // the answer ran on it

private:
    QTimer Poll;
    QElapsedTimer Waited;
};

// Clicks the box's button of that caption, as the player does.
void Click(QMessageBox& Box, const char* Caption) {
    QPushButton* Button = ButtonCaptioned(Box, Caption);
    ASSERT_TRUE(Button) << "no button " << Caption;
    QTest::mouseClick(Button, Qt::LeftButton);
}

// A key as the keyboard gives it: to the widget that has the focus. A box
// left open would keep the test waiting, so one without the focus is closed.
bool Press(QMessageBox& Box, Qt::Key Key) {
    QWidget* Focus = QApplication::focusWidget();
    if (!Focus || !Box.isAncestorOf(Focus)) {
        ADD_FAILURE() << "the report does not have the focus";
        Box.close();
        return false;
    }
    QTest::keyClick(Focus, Key);
    return true;
}

// A player steering with the arrows when a load fails keeps pressing them
// for a moment, then dismisses the report with Enter.
std::function<void(QMessageBox&)> KeyThenEnter(Qt::Key Key) {
    return [Key](QMessageBox& Box) {
        if (Press(Box, Key)) {
            Press(Box, Qt::Key_Return);
        }
    };
}

struct TErrorReportTest : testing::Test {
    std::optional<int> Halted;
    void SetUp() override {
        Application.OnHalt = [this](int ExitCode) { Halted = ExitCode; };
    }
    void TearDown() override { Application.OnHalt = nullptr; }

    static constexpr const char* ReportedError = "Súbor „draha.bmp“ chýba";
    void Report() {
        Guard([] { throw std::runtime_error(ReportedError); });
    }
};

struct TAnswer {
    const char* Name;
    std::function<void(QMessageBox&)> Answer;
    std::optional<int> Halted;
};

const TAnswer Answers[] = {
    {"Esc continues", [](QMessageBox& Box) { QTest::keyClick(&Box, Qt::Key_Escape); }, {}},
    {"closing the box continues", [](QMessageBox& Box) { Box.close(); }, {}},
    {"Enter continues", [](QMessageBox& Box) { QTest::keyClick(&Box, Qt::Key_Return); }, {}},
    {"Right, then Enter continues", KeyThenEnter(Qt::Key_Right), {}},
    {"Left, then Enter continues", KeyThenEnter(Qt::Key_Left), {}},
    {"Down, then Enter continues", KeyThenEnter(Qt::Key_Down), {}},
    {"Tab, then Enter continues", KeyThenEnter(Qt::Key_Tab), {}},
    {"clicking Pokračovať continues", [](QMessageBox& Box) { Click(Box, "Pokračovať"); }, {}},
    {"clicking Ukončiť program ends with 1",
     [](QMessageBox& Box) { Click(Box, "Ukončiť program"); }, 1},
    {"Space on Ukončiť program ends with 1",
     [](QMessageBox& Box) {
         QPushButton* Quit = ButtonCaptioned(Box, "Ukončiť program");
         ASSERT_TRUE(Quit);
         Quit->setFocus();
         QTest::keyClick(Quit, Qt::Key_Space);
     },
     1},
};

class TErrorReportAnswerTest : public TErrorReportTest,
                               public testing::WithParamInterface<TAnswer> {};

TEST_P(TErrorReportAnswerTest, OnlyTheQuitButtonEndsTheProgram) {
    TBoxAnswer Answer(GetParam().Answer);
    Report();
    EXPECT_EQ(Answer.Text, ReportedError);
    EXPECT_TRUE(Answer.Answered);
    EXPECT_EQ(Halted, GetParam().Halted);
}

INSTANTIATE_TEST_SUITE_P(Answers, TErrorReportAnswerTest, testing::ValuesIn(Answers), TCaseName{});

TEST_F(TErrorReportTest, ShowsTheErrorWithBothChoices) {
    QStringList Captions;
    TBoxAnswer Answer([&](QMessageBox& Box) {
        for (QAbstractButton* Button : Box.buttons()) {
            Captions << Button->text();
        }
        Box.close();
    });
    Report();
    EXPECT_EQ(Answer.Text, ReportedError);
    Captions.sort();
    EXPECT_EQ(Captions.join('|').toStdString(), "Pokračovať|Ukončiť program");
}

// The end comes at the click, with the report and the window below it still
// up: the process takes them all at once. Closing the report first, then
// each window, keeps them on the screen while each is taken down.
TEST_F(TErrorReportTest, QuitEndsWhileTheReportAndTheWindowBelowAreUp) {
    TForm Menu("menu", 200, 200);
    Menu.Show();
    bool ReportUp = false;
    bool MenuUp = false;
    Application.OnHalt = [&](int ExitCode) {
        Halted = ExitCode;
        const QWidget* Box = QApplication::activeModalWidget();
        ReportUp = Box && Box->isVisible();
        MenuUp = Menu.Visible();
    };
    TBoxAnswer Answer([](QMessageBox& Box) { Click(Box, "Ukončiť program"); });
    Report();
    ASSERT_TRUE(Answer.Answered);
    EXPECT_EQ(Halted, 1);
    EXPECT_TRUE(ReportUp);
    EXPECT_TRUE(MenuUp);
}

// Where each kind of box stands while a window is shown modally, as the game
// window is during play.
struct TBoxKind {
    const char* Name;
    std::function<void()> Show;
};

const TBoxKind BoxKinds[] = {
    {"message", [] { Application.MessageBox("Vyhral/a si", "Koniec hry", 0); }},
    {"error report", [] { Guard([] { throw std::runtime_error("chyba"); }); }},
};

class TBoxPlaceTest : public TErrorReportTest, public testing::WithParamInterface<TBoxKind> {};

TEST_P(TBoxPlaceTest, OpensOverTheWindowInFront) {
    // Away from the middle of the (800 x 600) test screen, where a box
    // without a parent would stand.
    TForm Game("hra", 300, 250);
    Game.SetPosition(10, 10);
    QRect GameFrame, BoxFrame;
    QWidget* Parent = nullptr;
    TBoxAnswer Answer([&](QMessageBox& Box) {
        GameFrame = Game.Window()->frameGeometry();
        BoxFrame = Box.frameGeometry();
        Parent = Box.parentWidget();
        QTest::keyClick(&Box, Qt::Key_Escape);
    });
    QTimer::singleShot(0, Game.Window(), [&] {
        GetParam().Show();
        Game.Window()->close();
    });
    Game.ShowModal();
    ASSERT_TRUE(Answer.Answered) << "no box came up";
    EXPECT_EQ(Parent, Game.Window());
    EXPECT_TRUE(GameFrame.contains(BoxFrame.center()))
        << BoxFrame.x() << "," << BoxFrame.y() << " not over " << GameFrame.x() << ","
        << GameFrame.y();
    EXPECT_FALSE(Halted);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TBoxPlaceTest, testing::ValuesIn(BoxKinds), TCaseName{});

} // namespace
