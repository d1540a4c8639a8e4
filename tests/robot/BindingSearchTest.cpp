// The binding of the drawing surface happens once per process, so this file
// is a test binary of its own and tells the story of the search in one test;
// BindingImageTest.cpp binds an image given by its caller in another.
#include "Application.h"
#include "Controls.h"
#include "RobotUnit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct THalted {
    int ExitCode;
};

struct TBindingSearchTest : testing::Test {
    std::vector<std::string> Messages;

    void SetUp() override {
        Application.OnMessageBox = [this](const std::string& Text, const std::string&, int) {
            Messages.push_back(Text);
            return 1;
        };
        // Ending the program unwinds the test instead.
        Application.OnHalt = [](int ExitCode) { throw THalted{ExitCode}; };
    }
    void TearDown() override {
        Application.OnMessageBox = nullptr;
        Application.OnHalt = nullptr;
    }

    int HaltCodeOf(void (*Action)()) {
        try {
            Action();
        } catch (const THalted& Halted) {
            return Halted.ExitCode;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }
};

TEST_F(TBindingSearchTest, SearchesOnceAndKeepsTheFirstImage) {
    ASSERT_EQ(MyImage, nullptr);

    // No window at all: the program cannot go on and ends as a failure.
    EXPECT_EQ(HaltCodeOf([] { SetImage(nullptr); }), 1);
    EXPECT_EQ(Messages, std::vector<std::string>{"vadná aplikácia - Robot nenašiel formulár"});
    EXPECT_EQ(MyImage, nullptr);

    // A window without an image control; a robot binds through the search too.
    TForm Empty("prázdne", 100, 100);
    EXPECT_EQ(HaltCodeOf([] { TRobot Robot; }), 1);
    EXPECT_EQ(Messages.back(), "vadná aplikácia - Robot nenašiel grafickú plochu");
    EXPECT_EQ(MyImage, nullptr);

    // The main window wins over the first window; its first image is taken.
    TForm Main("hlavné", 300, 200);
    TImage Other(&Empty, 0, 0, 10, 10);
    TImage First(&Main, 0, 0, 40, 30);
    TImage Second(&Main, 50, 0, 40, 30);
    Application.SetMainForm(&Main);
    First.Canvas().Brush.Color = clRed;
    First.Canvas().FillRect(First.ClientRect());

    // Binding clears the image white, corner to corner; a robot made does
    // not draw, so the white is the binding's.
    TRobot Robot;
    EXPECT_EQ(MyImage, &First);
    EXPECT_TRUE(Main.DoubleBuffered);
    EXPECT_EQ(First.Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(First.Canvas().Pixel(39, 29), clWhite);

    // Bound for good: another image is ignored and not cleared.
    Second.Canvas().Brush.Color = clRed;
    Second.Canvas().FillRect(Second.ClientRect());
    SetImage(&Second);
    EXPECT_EQ(MyImage, &First);
    EXPECT_EQ(Second.Canvas().Pixel(0, 0), clRed);
    CS(clBlack);
    EXPECT_EQ(First.Canvas().Pixel(0, 0), clBlack);
    EXPECT_EQ(Second.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(Messages.size(), 2u);

    // The main window is about to go: take it back out of the application.
    // The binding outlives First, so nothing may draw after this test.
    Application.SetMainForm(nullptr);
}

} // namespace
