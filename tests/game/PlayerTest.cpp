/*
 * Checks how THrac starts, moves by direction words, tells whether the goal is reached, and draws
 * itself on the shared TestSurface(). The fixture prepares that surface, then a test builds its
 * own player, so no position carries over from one test to the next. Steps go in through ZmenSmer;
 * results are read from FX and FY, from Ciel() and from the pixels. Positions are compared for
 * exact equality, so drawing must leave no rounding error in them.
 */
#include "NamedCases.h"
#include "Surface.h"
#include "THrac.h"

#include <QImage>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

class TPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        TestSurface();
        // The outline test expects clSilver around the square and counts the pixels that differ
        // from it.
        CS(clSilver);
    }

    // A step blocked by a limit is not reported, so a count beyond the distance just ends at the
    // limit: 100 steps left from 235 stop at 5 after the first 46.
    static void Walk(THrac& Player, const std::string& Word, int Steps) {
        for (int I = 0; I < Steps; ++I) {
            Player.ZmenSmer(Word);
        }
    }
};

TEST_F(TPlayerTest, StartsAtTheMiddleOfTheBottomEdgeWithoutDrawing) {
    const QImage Before = TestSurface().Picture().copy();
    const THrac Player(&TestSurface());
    EXPECT_EQ(Player.FX, 235);
    EXPECT_EQ(Player.FY, 600);
    EXPECT_EQ(Player.DX, 5);
    EXPECT_EQ(Player.DY, 5);
    EXPECT_EQ(Player.Strana, 30);
    EXPECT_EQ(Player.C, &TestSurface());
    EXPECT_TRUE(TestSurface().Picture() == Before);
}

// Walks run in the order given, from (235, 600); X, Y and Goal are checked once, after the last of
// them.
struct TWalkCase {
    const char* Name;
    std::vector<std::pair<std::string, int>> Walks;
    double X, Y;
    bool Goal;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in testing::Test a second
// time, beside the one from TPlayerTest.
class TPlayerWalkTest : public TPlayerTest, public testing::WithParamInterface<TWalkCase> {};

TEST_P(TPlayerWalkTest, StepsStayInsideTheLimits) {
    const TWalkCase& Case = GetParam();
    THrac Player(&TestSurface());
    for (const auto& [Word, Steps] : Case.Walks) {
        Walk(Player, Word, Steps);
    }
    EXPECT_EQ(Player.FX, Case.X);
    EXPECT_EQ(Player.FY, Case.Y);
    EXPECT_EQ(Player.Ciel(), Case.Goal);
}

// A step is 5. Upwards, 113 steps give 600 - 565 = 35 and 114 give 30, where Ciel() turns true.
// Going down stops at 595, so the start at 600 cannot be reached again.
INSTANTIATE_TEST_SUITE_P(
    Walks, TPlayerWalkTest,
    testing::Values(TWalkCase{"DownAtTheStart", {{"dole", 1}}, 235, 600, false},
                    TWalkCase{"DownOneAboveTheStart", {{"hore", 1}, {"dole", 1}}, 235, 595, false},
                    TWalkCase{"DownBack", {{"hore", 3}, {"dole", 2}}, 235, 595, false},
                    TWalkCase{"UpToTheLimit", {{"hore", 200}}, 235, 5, true},
                    TWalkCase{"LeftToTheLimit", {{"vlavo", 100}}, 5, 600, false},
                    TWalkCase{"RightToTheLimit", {{"vpravo", 100}}, 465, 600, false},
                    TWalkCase{"RightAndBack", {{"vpravo", 3}, {"vlavo", 1}}, 245, 600, false},
                    TWalkCase{"OneStepShortOfTheGoal", {{"hore", 113}}, 235, 35, false},
                    TWalkCase{"AtTheGoal", {{"hore", 114}}, 235, 30, true}),
    TCaseName{});

struct TWordCase {
    const char* Name;
    const char* Word;
};

class TPlayerWordTest : public TPlayerTest, public testing::WithParamInterface<TWordCase> {};

TEST_P(TPlayerWordTest, OtherWordsMoveNothing) {
    THrac Player(&TestSurface());
    // Sixty steps lead to y = 300, away from the limits, so a word wrongly taken for a direction
    // would show as a shift.
    Walk(Player, "hore", 60);
    Player.ZmenSmer(GetParam().Word);
    EXPECT_EQ(Player.FX, 235);
    EXPECT_EQ(Player.FY, 300);
}

INSTANTIATE_TEST_SUITE_P(Words, TPlayerWordTest,
                         testing::Values(TWordCase{"Capital", "Hore"}, TWordCase{"Shouted", "HORE"},
                                         TWordCase{"English", "up"}, TWordCase{"Empty", ""},
                                         TWordCase{"TrailingSpace", "hore "},
                                         TWordCase{"TrailingNewline", "vlavo\n"}),
                         TCaseName{});

TEST_F(TPlayerTest, DrawsAYellowSquareWithABlackOutline) {
    THrac Player(&TestSurface());
    // 235 - 27 * 5 = 100 and 600 - 60 * 5 = 300. That point is the lower left corner: the square
    // reaches right to 130 and up to 270.
    Walk(Player, "vlavo", 27);
    Walk(Player, "hore", 60);
    ASSERT_EQ(Player.FX, 100);
    ASSERT_EQ(Player.FY, 300);
    Player.Nakresli();

    const TCanvas& Canvas = TestSurface().Canvas();
    EXPECT_EQ(Canvas.Pixel(115, 285), clYellow);
    // Across each edge: two black pixels, yellow inside, road outside.
    for (const int Y : {271, 285, 298}) {
        EXPECT_EQ(Canvas.Pixel(98, Y), clSilver) << Y;
        EXPECT_EQ(Canvas.Pixel(99, Y), clBlack) << Y;
        EXPECT_EQ(Canvas.Pixel(100, Y), clBlack) << Y;
        EXPECT_EQ(Canvas.Pixel(101, Y), clYellow) << Y;
        EXPECT_EQ(Canvas.Pixel(128, Y), clYellow) << Y;
        EXPECT_EQ(Canvas.Pixel(129, Y), clBlack) << Y;
        EXPECT_EQ(Canvas.Pixel(130, Y), clBlack) << Y;
        EXPECT_EQ(Canvas.Pixel(131, Y), clSilver) << Y;
    }
    for (const int X : {101, 115, 128}) {
        EXPECT_EQ(Canvas.Pixel(X, 268), clSilver) << X;
        EXPECT_EQ(Canvas.Pixel(X, 269), clBlack) << X;
        EXPECT_EQ(Canvas.Pixel(X, 270), clBlack) << X;
        EXPECT_EQ(Canvas.Pixel(X, 271), clYellow) << X;
        EXPECT_EQ(Canvas.Pixel(X, 298), clYellow) << X;
        EXPECT_EQ(Canvas.Pixel(X, 299), clBlack) << X;
        EXPECT_EQ(Canvas.Pixel(X, 300), clBlack) << X;
        EXPECT_EQ(Canvas.Pixel(X, 301), clSilver) << X;
    }
    const auto Painted = PixelsNotOf(Canvas, clSilver);
    // The outline is two pixels wide and starts one pixel outside the corner, so it spans 99 to
    // 130, which is 32 pixels. With 1024 painted pixels, none of them outside that box, there is
    // neither a gap nor a stray line.
    EXPECT_EQ(Painted.size(), 32u * 32u);
    for (const auto& [X, Y] : Painted) {
        ASSERT_TRUE(X >= 99 && X <= 130 && Y >= 269 && Y <= 300) << X << "," << Y;
    }

    EXPECT_EQ(Player.FX, 100);
    EXPECT_EQ(Player.FY, 300);
    EXPECT_EQ(Player.FH, 0);
    EXPECT_TRUE(Player.FDown);
}

// The fill seed is reached by going out and back along a diagonal; the corner
// must come back exactly, or the steps and the goal test go wrong later.
TEST_F(TPlayerTest, DrawingKeepsTheCornerOnWholePixels) {
    THrac Player(&TestSurface());
    for (const int Y : {600, 455, 300, 35, 30, 5}) {
        for (int X = 5; X <= 465; X += 5) {
            Player.MoveXY(X, Y);
            // Repeated drawing lets a small error that one pass leaves behind add up.
            for (int I = 0; I < 20; ++I) {
                Player.Nakresli();
            }
            ASSERT_EQ(Player.FX, X) << "at " << X << "," << Y;
            ASSERT_EQ(Player.FY, Y) << "at " << X << "," << Y;
        }
    }
}

// As in play: a step, then the square is drawn again.
TEST_F(TPlayerTest, WalkingWhileDrawingReachesTheGoalInExactSteps) {
    THrac Player(&TestSurface());
    Player.Nakresli();
    for (int I = 0; I < 113; ++I) {
        Player.ZmenSmer("hore");
        Player.Nakresli();
    }
    EXPECT_EQ(Player.FY, 35);
    EXPECT_FALSE(Player.Ciel());
    Player.ZmenSmer("hore");
    Player.Nakresli();
    EXPECT_EQ(Player.FY, 30);
    EXPECT_TRUE(Player.Ciel());
    // The goal does not hold the player: 46 steps of 5 lead from 235 to the right limit.
    for (int I = 0; I < 46; ++I) {
        Player.ZmenSmer("vpravo");
        Player.Nakresli();
    }
    EXPECT_EQ(Player.FX, 465);
}

} // namespace
