/*
 * Checks TRobot, a pen that moves over a picture by heading and distance, through its fields and
 * the pixels it leaves. The tests share one surface of 500 by 600 pixels, which the fixture clears
 * to silver first; whatever is not silver afterwards counts as drawn. Tests with several cases
 * that draw clear it again between them. The canvas keeps its pen and brush from one call to the
 * next, and some tests rely on that to see which operations set them anew. The later tests push
 * positions and widths to huge, infinite and NaN values.
 */
#include "Controls.h"
#include "RobotUnit.h"
#include "Surface.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The smallest rectangle holding some pixels; right and bottom are inside.
struct TBox {
    // The default box is empty: Right is one less than Left, so its width, Right - Left + 1, is 0.
    long long Left = 0;
    long long Top = 0;
    long long Right = -1;
    long long Bottom = -1;
    bool operator==(const TBox&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print boxes in failure messages.
void PrintTo(const TBox& Box, std::ostream* Out) {
    *Out << "(" << Box.Left << "," << Box.Top << ")-(" << Box.Right << "," << Box.Bottom << ")";
}

TBox BoundsOf(const std::vector<std::pair<int, int>>& Pixels) {
    if (Pixels.empty()) {
        return {};
    }
    // Starts from a real pixel; starting from zeros would stretch the box to the corner of the
    // picture.
    TBox Box{Pixels.front().first, Pixels.front().second, Pixels.front().first,
             Pixels.front().second};
    for (auto [X, Y] : Pixels) {
        Box.Left = std::min<long long>(Box.Left, X);
        Box.Top = std::min<long long>(Box.Top, Y);
        Box.Right = std::max<long long>(Box.Right, X);
        Box.Bottom = std::max<long long>(Box.Bottom, Y);
    }
    return Box;
}

struct TRobotTest : testing::Test {
    TCanvas& Canvas = TestSurface().Canvas();

    void SetUp() override { CS(clSilver); }

    // A pixel painted silver is not seen here, so tests must draw in another colour.
    std::vector<std::pair<int, int>> Drawn() const { return PixelsNotOf(Canvas, clSilver); }
    QImage Snapshot() const { return TestSurface().Picture(); }
};

TEST_F(TRobotTest, PositionsRoundToPixelsHalvesToEven) {
    // Exact halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, while 2.4999 and 2.5001 go to
    // the nearest.
    const std::pair<double, long long> Cases[] = {{2.5, 2},  {3.5, 4},    {-2.5, -2},  {0.5, 0},
                                                  {-0.5, 0}, {2.4999, 2}, {2.5001, 3}, {-3.5, -4}};
    for (auto [Value, Expected] : Cases) {
        EXPECT_EQ(RoundToPixel(Value), Expected) << Value;
    }

    TRobot Robot(10.5, 11.5, 0);
    Robot.SetXY(10.5, 30.5);
    // From (10, 12) down to (10, 30): both ends rounded, one column.
    EXPECT_EQ(BoundsOf(Drawn()), (TBox{10, 12, 10, 30}));
    // Rows 12 to 30 with both ends included: 30 - 12 + 1 = 19.
    EXPECT_EQ(Drawn().size(), 19u);
}

struct THeadingCase {
    const char* Name;
    double Start;
    std::function<void(TRobot&)> Turn;
    double Expected;
};

TEST_F(TRobotTest, HeadingStaysWithinOneTurn) {
    // Turns are taken off until the heading lies from 0 up to but not including 360. 27777 turns
    // are 9999720 degrees, so 1e7 leaves 280; -1e7 needs 27778 turns added and ends at 80. LT(450)
    // from 0 is -450, which two turns bring to 270.
    const THeadingCase Cases[] = {
        {"SetH(-75.8)", 0, [](TRobot& R) { R.SetH(-75.8); }, -75.8 + 360},
        {"SetH(360)", 10, [](TRobot& R) { R.SetH(360); }, 0},
        {"SetH(720)", 10, [](TRobot& R) { R.SetH(720); }, 0},
        {"SetH(-360)", 10, [](TRobot& R) { R.SetH(-360); }, 0},
        {"SetH(359.5)", 0, [](TRobot& R) { R.SetH(359.5); }, 359.5},
        {"SetH(1e7)", 0, [](TRobot& R) { R.SetH(1e7); }, 1e7 - 27777 * 360.0},
        {"SetH(-1e7)", 0, [](TRobot& R) { R.SetH(-1e7); }, 27778 * 360.0 - 1e7},
        {"RT(90) at 300", 300, [](TRobot& R) { R.RT(90); }, 30},
        {"LT(90) at 0", 0, [](TRobot& R) { R.LT(90); }, 270},
        {"LT(450) at 0", 0, [](TRobot& R) { R.LT(450); }, 270},
        {"RT(-30) at 20", 20, [](TRobot& R) { R.RT(-30); }, 350},
    };
    for (const auto& Case : Cases) {
        TRobot Robot(100, 100, Case.Start);
        Case.Turn(Robot);
        EXPECT_DOUBLE_EQ(Robot.FH, Case.Expected) << Case.Name;
    }
}

TEST_F(TRobotTest, HugeAndInfiniteHeadingsEndWithinOneTurn) {
    // NaN fails both comparisons below, so an infinite angle must also end as an ordinary number.
    // The angle just past -3.6e6 is ten thousand turns back and half a degree more.
    for (double Angle : {1e300, -1e300, Infinity, -Infinity, 1e20, -3.6e6 - 0.5,
                         std::numeric_limits<double>::max()}) {
        TRobot Robot(100, 100, 0);
        Robot.SetH(Angle);
        EXPECT_GE(Robot.FH, 0) << Angle;
        EXPECT_LT(Robot.FH, 360) << Angle;
        // RT adds to the present heading, so it is set to a known value before the second check.
        Robot.SetH(10);
        Robot.RT(Angle);
        EXPECT_GE(Robot.FH, 0) << "RT " << Angle;
        EXPECT_LT(Robot.FH, 360) << "RT " << Angle;
    }
}

TEST_F(TRobotTest, ConstructorAngleIsKeptUntilTheNextTurn) {
    // The constructor stores 400 as given. Moving by it is the same as moving by 40, and just a
    // turn, even one of 0, brings it into range.
    TRobot Robot(100, 100, 400);
    TRobot Reference(100, 100, 40);
    EXPECT_EQ(Robot.FH, 400);
    Robot.FD(50);
    Reference.FD(50);
    EXPECT_EQ(Robot.FH, 400);
    EXPECT_NEAR(Robot.FX, Reference.FX, 1e-9);
    EXPECT_NEAR(Robot.FY, Reference.FY, 1e-9);
    // Heading 0 points up and grows clockwise. Y grows downwards, hence plus the sine for X and
    // minus the cosine for Y.
    EXPECT_NEAR(Robot.FX, 100 + 50 * std::sin(40 * Rad), 1e-9);
    EXPECT_NEAR(Robot.FY, 100 - 50 * std::cos(40 * Rad), 1e-9);
    Robot.RT(0);
    EXPECT_DOUBLE_EQ(Robot.FH, 40);

    TRobot Aimed(100, 100, -90);
    EXPECT_EQ(Aimed.FH, -90);
    // The target is straight below, so the result is 180 whatever the starting angle was.
    Aimed.Towards(100, 200);
    EXPECT_NEAR(Aimed.FH, 180, 1e-9);
}

TEST_F(TRobotTest, DefaultRobotStartsInTheMiddleReadyToDraw) {
    TRobot Robot;
    // The middle of the 500 by 600 surface.
    EXPECT_EQ(Robot.FX, 250);
    EXPECT_EQ(Robot.FY, 300);
    EXPECT_EQ(Robot.FH, 0);
    EXPECT_TRUE(Robot.FDown);
    EXPECT_EQ(Robot.FPC, clBlack);
    EXPECT_EQ(Robot.FPW, 1);
    EXPECT_EQ(Robot.Value, 0);
}

struct TForwardCase {
    double Heading;
    double Distance;
    int Width;
    double X;
    double Y;
};

TEST_F(TRobotTest, ForwardMovesAlongTheHeadingAndDrawsTheLine) {
    const TForwardCase Cases[] = {
        {0, 10, 1, 100, 90},   {90, 10, 1, 110, 100}, {180, 10, 1, 100, 110}, {270, 10, 1, 90, 100},
        {0, -10, 1, 100, 110}, {90, 10, 3, 110, 100}, {180, 20, 5, 100, 120},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "heading " << Case.Heading << ", distance "
                                        << Case.Distance << ", width " << Case.Width);
        CS(clSilver);
        TRobot Robot(100, 100, Case.Heading);
        Robot.SetPC(clRed);
        Robot.SetPW(Case.Width);
        Robot.FD(Case.Distance);
        // Sine and cosine of right angles are not exact in floating point, so the position is
        // compared with a tolerance.
        EXPECT_NEAR(Robot.FX, Case.X, 1e-9);
        EXPECT_NEAR(Robot.FY, Case.Y, 1e-9);
        EXPECT_EQ(Robot.FH, Case.Heading);

        // A straight line with a square pen fills its band completely.
        const long long Half = Case.Width / 2;
        // The widths are odd, so the pen reaches Half pixels to either side. Heading 180, distance
        // 20 and width 5 give columns 98 to 102 and rows 98 to 122.
        const TBox Expected{std::llround(std::min(100.0, Case.X)) - Half,
                            std::llround(std::min(100.0, Case.Y)) - Half,
                            std::llround(std::max(100.0, Case.X)) + Half,
                            std::llround(std::max(100.0, Case.Y)) + Half};
        const auto Pixels = Drawn();
        EXPECT_EQ(BoundsOf(Pixels), Expected);
        // The right bounds together with the right count leave no room for holes: 5 by 25 pixels
        // make 125 in the case above.
        EXPECT_EQ(static_cast<long long>(Pixels.size()),
                  (Expected.Right - Expected.Left + 1) * (Expected.Bottom - Expected.Top + 1));
        for (auto [X, Y] : Pixels) {
            ASSERT_EQ(Canvas.Pixel(X, Y), clRed) << X << "," << Y;
        }
    }
}

TEST_F(TRobotTest, DiagonalLineJoinsTheRoundedEnds) {
    TRobot Robot(20.4, 30.6, 0);
    Robot.SetXY(60.5, 70.5);
    EXPECT_EQ(Canvas.Pixel(20, 31), clBlack);
    EXPECT_EQ(Canvas.Pixel(60, 70), clBlack);
    EXPECT_EQ(BoundsOf(Drawn()), (TBox{20, 31, 60, 70}));
    // The ends round to (20, 31) and (60, 70). That is 41 columns but 40 rows, and a line has one
    // pixel per step along its longer axis.
    EXPECT_EQ(Drawn().size(), 41u);
}

TEST_F(TRobotTest, PenUpMovesWithoutDrawing) {
    TRobot Robot(100, 100, 0);
    Robot.PU();
    Robot.SetXY(200.5, 150);
    // The heading is 0, so this goes up from row 150 to 120.
    Robot.FD(30);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Robot.FX, 200.5);
    EXPECT_NEAR(Robot.FY, 120, 1e-9);

    // Putting the pen down again draws from where the robot is now.
    Robot.PD();
    Robot.SetXY(200.5, 100);
    EXPECT_EQ(BoundsOf(Drawn()), (TBox{200, 100, 200, 120}));
}

TEST_F(TRobotTest, SetXAndSetYKeepTheOtherCoordinate) {
    TRobot Robot(100, 100, 45);
    Robot.SetX(130);
    EXPECT_EQ(Robot.FX, 130);
    EXPECT_EQ(Robot.FY, 100);
    EXPECT_EQ(BoundsOf(Drawn()), (TBox{100, 100, 130, 100}));
    Robot.SetY(60);
    EXPECT_EQ(Robot.FX, 130);
    EXPECT_EQ(Robot.FY, 60);
    EXPECT_EQ(BoundsOf(Drawn()), (TBox{100, 60, 130, 100}));
    // Columns 100 to 130 give 31 pixels. Rows 60 to 100 give 41, of which the corner at (130, 100)
    // is already counted.
    EXPECT_EQ(Drawn().size(), 31u + 40u);
    EXPECT_EQ(Robot.FH, 45);
}

TEST_F(TRobotTest, TowardsTurnsToTheTargetWithoutMoving) {
    // The starting heading of 123 is none of the expected values, so a call that did nothing would
    // fail. A target at the robot's own place gives 0. The last two lie one pixel beside straight
    // up, where the angle is atan(1 / 100), about 0.573 degrees, to either side.
    const struct {
        double X, Y, Heading;
    } Cases[] = {{100, 50, 0},
                 {150, 50, 45},
                 {150, 100, 90},
                 {150, 150, 135},
                 {100, 150, 180},
                 {50, 150, 225},
                 {50, 100, 270},
                 {50, 50, 315},
                 {100, 100, 0},
                 {101, 0, 0.5729386976834859},
                 {99, 0, 359.42706130231653}};
    for (const auto& Case : Cases) {
        TRobot Robot(100, 100, 123);
        Robot.Towards(Case.X, Case.Y);
        EXPECT_NEAR(Robot.FH, Case.Heading, 1e-9) << Case.X << "," << Case.Y;
        EXPECT_EQ(Robot.FX, 100);
        EXPECT_EQ(Robot.FY, 100);
    }
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(TRobotTest, IsNearMeansCloserThanTen) {
    // The limit itself is not near: (94, 108) is 6 and 8 away, exactly 10. (106, 107.9) gives the
    // root of 98.41, about 9.92, and is near.
    const struct {
        double X, Y, Dist;
        bool Near;
    } Cases[] = {{110, 100, 10, false},     {100, 90, 10, false},
                 {94, 108, 10, false},      {106, 107.9, 9.920181449953423, true},
                 {103, 104, 5, true},       {100, 100, 0, true},
                 {109.99, 100, 9.99, true}, {100, 110.0001, 10.0001, false}};
    for (const auto& Case : Cases) {
        TRobot Robot(100, 100, 0);
        EXPECT_EQ(Robot.IsNear(Case.X, Case.Y), Case.Near) << Case.X << "," << Case.Y;
        EXPECT_NEAR(Robot.Dist(Case.X, Case.Y), Case.Dist, 1e-9) << Case.X << "," << Case.Y;
    }
}

struct TPointCase {
    int PenWidth;
    double NewWidth;
    // The ellipse's rectangle around the robot's pixel; right and bottom outside.
    int Left, Top, Right, Bottom;
};

TEST_F(TRobotTest, PointDrawsAFilledDotOfTheRoundedWidth) {
    // The width is rounded, halves to even, and its sign dropped, so 2.5 acts as 2 and -2.6 as 3.
    // For widths from 1 up the box is one pixel larger than the width: 4 gives offsets -2 to 2. A
    // width that rounds to 0 stands for the pen's own, so 0.4 with pen 4 gives the box of 4.
    const TPointCase Cases[] = {
        {1, 1, -1, -1, 1, 1},   {1, 2, -1, -1, 2, 2},    {1, 2.5, -1, -1, 2, 2},
        {1, 3, -2, -2, 2, 2},   {1, -2.6, -2, -2, 2, 2}, {1, 3.5, -2, -2, 3, 3},
        {1, 4, -2, -2, 3, 3},   {1, 5, -3, -3, 3, 3},    {1, 20, -10, -10, 11, 11},
        {1, 0, -1, -1, 1, 1},   {0, 0, 0, 0, 1, 1},      {5, 0, -3, -3, 3, 3},
        {4, 0.4, -2, -2, 3, 3}, {5, 1, -1, -1, 1, 1},
    };
    // Off the half-pixel so that the robot's pixel comes from rounding.
    const double RobotX = 200.4, RobotY = 300.6;
    const long long X = 200, Y = 301;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "pen " << Case.PenWidth << ", width " << Case.NewWidth);
        CS(clSilver);
        TRobot Robot(RobotX, RobotY, 0);
        Robot.SetPC(clRed);
        Robot.SetPW(Case.PenWidth);
        // Set to something else first, so that the check after Point shows that Point itself sets
        // the pen to 1.
        Canvas.Pen.Width = 7;
        Robot.Point(Case.NewWidth);
        EXPECT_EQ(Canvas.Pen.Width, 1);

        const auto Pixels = Drawn();
        // The table's right and bottom lie outside the ellipse, and the inclusive TBox needs one
        // less.
        const TBox Box{X + Case.Left, Y + Case.Top, X + Case.Right - 1, Y + Case.Bottom - 1};
        EXPECT_EQ(BoundsOf(Pixels), Box);
        for (auto [PX, PY] : Pixels) {
            ASSERT_EQ(Canvas.Pixel(PX, PY), clRed) << PX << "," << PY;
        }
        // Filled, not just outlined: every row is one unbroken run.
        for (long long Row = Box.Top; Row <= Box.Bottom; ++Row) {
            // With no red pixel in a row both stay -1, and the check below expects 1 but counts 0,
            // so an empty row fails too.
            long long First = -1, Last = -1;
            int Count = 0;
            for (long long Column = Box.Left; Column <= Box.Right; ++Column) {
                if (Canvas.Pixel(Column, Row) == clRed) {
                    First = First < 0 ? Column : First;
                    Last = Column;
                    ++Count;
                }
            }
            EXPECT_EQ(Count, Last - First + 1) << "row " << Row;
        }
        // Round from a box of four pixels on: the corners stay empty.
        if (Box.Right - Box.Left >= 3) {
            EXPECT_EQ(Canvas.Pixel(Box.Left, Box.Top), clSilver);
            EXPECT_EQ(Canvas.Pixel(Box.Right, Box.Bottom), clSilver);
        }
    }
}

TEST_F(TRobotTest, DrawIsAPointOfThePenWidth) {
    TRobot Robot(150, 150, 0);
    Robot.SetPC(clRed);
    Robot.SetPW(7);
    Robot.Draw();
    const QImage Drawing = Snapshot();
    // Without this, two blank pictures would pass as equal.
    ASSERT_FALSE(Drawn().empty());
    CS(clSilver);
    Robot.Point(0);
    EXPECT_TRUE(Snapshot() == Drawing);
}

// Draws a regular polygon with the pen as it is and returns its corners.
std::vector<std::pair<double, double>> DrawPolygon(TRobot& Robot, int Sides, double Side) {
    std::vector<std::pair<double, double>> Corners;
    // The corner is noted before the move, so the first one is the starting point. Turning by 360
    // / Sides after a side brings the robot back to its start and its first heading, up to
    // rounding.
    for (int I = 0; I < Sides; ++I) {
        Corners.emplace_back(Robot.FX, Robot.FY);
        Robot.FD(Side);
        Robot.RT(360.0 / Sides);
    }
    return Corners;
}

TEST_F(TRobotTest, FillStopsAtAWideOutlineAtAnyAngle) {
    const struct {
        int Sides;
        double Side, StartX, StartY, Heading;
    } Cases[] = {{3, 300, 100, 450, 33}, {5, 150, 150, 400, 20}, {7, 110, 120, 350, 5}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Sides << " sides");
        CS(clSilver);
        TRobot Robot(Case.StartX, Case.StartY, Case.Heading);
        Robot.SetPW(3);
        const auto Corners = DrawPolygon(Robot, Case.Sides, Case.Side);
        const auto Outline = Drawn();
        const TBox Box = BoundsOf(Outline);
        // The outline has to keep clear of the picture's edge, so that the silver around it is one
        // connected area and a leak would spread to the corners tested below.
        ASSERT_GT(Box.Left, 0);
        ASSERT_GT(Box.Top, 0);
        ASSERT_LT(Box.Right, Canvas.Width() - 1);
        ASSERT_LT(Box.Bottom, Canvas.Height() - 1);

        // The mean of the corners is the centre of a regular polygon.
        double CenterX = 0, CenterY = 0;
        for (auto [X, Y] : Corners) {
            CenterX += X / Case.Sides;
            CenterY += Y / Case.Sides;
        }
        // The pen goes up first, or the way to the centre would draw a line through the area to be
        // filled.
        Robot.PU();
        Robot.SetXY(CenterX, CenterY);
        Robot.Fill(clRed);

        // Everything red lies within the outline's box and the outline is intact.
        const auto Painted = Drawn();
        // Equal boxes mean that no red got past the outline.
        EXPECT_EQ(BoundsOf(Painted), Box);
        for (auto [X, Y] : Outline) {
            ASSERT_EQ(Canvas.Pixel(X, Y), clBlack) << X << "," << Y;
        }
        EXPECT_EQ(Canvas.Pixel(Box.Left, Box.Top), clSilver);
        EXPECT_EQ(Canvas.Pixel(0, 0), clSilver);
        EXPECT_EQ(Canvas.Pixel(Canvas.Width() - 1, Canvas.Height() - 1), clSilver);

        // The inside is filled up to the line: its area less a band of the
        // perimeter that the wide line covers.
        const double Area =
            Case.Sides * Case.Side * Case.Side / (4 * std::tan(std::numbers::pi / Case.Sides));
        // For the pentagon with side 150 the area is about 38711 and the perimeter 750, so the red
        // pixels must number between about 37211 and 38711.
        const double Perimeter = Case.Sides * Case.Side;
        // Drawn counts outline and filling alike, so the outline's pixels are taken off.
        const auto Red = static_cast<double>(Painted.size() - Outline.size());
        EXPECT_GT(Red, Area - 2 * Perimeter);
        EXPECT_LT(Red, Area);
        EXPECT_EQ(Canvas.Pixel(RoundToPixel(CenterX), RoundToPixel(CenterY)), clRed);
    }
}

TEST_F(TRobotTest, FillTakesTheColourUnderTheRobot) {
    // Joined lines and a separate dot in one colour: filling on a line
    // recolours the lines, neither the dot nor the background.
    TRobot Robot(100, 100, 90);
    // The lines run from (100, 100) to (300, 100), down to (300, 200) and back to (50, 200); the
    // dot at (400, 400) touches none of them.
    Robot.FD(200);
    Robot.SetXY(300, 200);
    Robot.SetXY(50, 200);
    TRobot Apart(400, 400, 0);
    Apart.Point(9);
    const auto Black = Drawn();

    // With the pen up, the move onto the first line adds no pixels to those noted in Black.
    Robot.PU();
    Robot.SetXY(150, 100);
    Robot.Fill(clYellow);
    for (auto [X, Y] : Black) {
        // The lines lie within column 300 and row 200, the dot wholly beyond both, so this tells
        // them apart.
        const bool Connected = X <= 300 && Y <= 200;
        ASSERT_EQ(Canvas.Pixel(X, Y), Connected ? clYellow : clBlack) << X << "," << Y;
    }
    // The same count means that no background pixel was painted.
    EXPECT_EQ(Drawn().size(), Black.size());
}

TEST_F(TRobotTest, FillWithTheColourAlreadyThereChangesNothing) {
    TRobot Robot(100, 100, 45);
    Robot.SetPW(3);
    // With heading 45 the square stands on its corner at (100, 100), and (128.3, 71.7) is the
    // middle of its first side. The cases cover the outside, the inside, the red dot on the corner
    // and the outline.
    DrawPolygon(Robot, 4, 80);
    Robot.SetPC(clRed);
    Robot.Point(11);
    const QImage Before = Snapshot();

    const struct {
        double X, Y;
        TColor Color;
    } Cases[] = {
        {20, 20, clSilver}, {150, 100, clSilver}, {100, 100, clRed}, {128.3, 71.7, clBlack}};
    for (const auto& Case : Cases) {
        TRobot Filler(Case.X, Case.Y, 0);
        // Makes sure that the colour is really there; otherwise the fill would be expected to
        // change something.
        ASSERT_EQ(Canvas.Pixel(RoundToPixel(Case.X), RoundToPixel(Case.Y)), Case.Color);
        Filler.Fill(Case.Color);
        EXPECT_TRUE(Snapshot() == Before) << Case.X << "," << Case.Y;
    }
}

TEST_F(TRobotTest, FillOffTheSurfaceDoesNothing) {
    TRobot Painter(10, 10, 90);
    Painter.FD(100);
    const QImage Before = Snapshot();
    // The surface ends at column 499 and row 599, so 500 and 600 are the first positions outside.
    // -0.6 rounds to -1 and is outside as well.
    for (auto [X, Y] : {std::pair{-1.0, 10.0},
                        {10, -1},
                        {500, 10},
                        {10, 600},
                        {-0.6, 0},
                        {-1e12, 1e12},
                        {Infinity, 300}}) {
        TRobot Robot(X, Y, 0);
        Robot.Fill(clRed);
        EXPECT_TRUE(Snapshot() == Before) << X << "," << Y;
    }
}

TEST_F(TRobotTest, TextWritesInThePenColourWithoutMoving) {
    TRobot Robot(100.4, 200.6, 30);
    Robot.SetPC(clRed);
    Robot.Text("Wm");
    const auto Pixels = Drawn();
    ASSERT_FALSE(Pixels.empty());
    // An exact match also rules out smoothed edges, whose blended pixels would have another
    // colour.
    for (auto [X, Y] : Pixels) {
        ASSERT_EQ(Canvas.Pixel(X, Y), clRed) << X << "," << Y;
    }
    // The text's box starts at the robot's pixel; the strokes leave room for
    // the side bearing and for the space above the capitals.
    const TBox Box = BoundsOf(Pixels);
    // The bounds are loose because the shapes and sizes of the letters depend on the font. The box
    // itself starts at (100, 201), the rounded position.
    EXPECT_GE(Box.Left, 100);
    EXPECT_LE(Box.Left, 104);
    EXPECT_GE(Box.Top, 201);
    EXPECT_LE(Box.Top, 201 + 10);
    EXPECT_LT(Box.Right, 100 + 60);
    EXPECT_LT(Box.Bottom, 201 + 40);
    EXPECT_EQ(Robot.FX, 100.4);
    EXPECT_EQ(Robot.FY, 200.6);
    EXPECT_EQ(Robot.FH, 30);
    // Left clear, so that text never paints a box behind itself.
    EXPECT_EQ(Canvas.Brush.Style, TBrushStyle::bsClear);
}

TEST_F(TRobotTest, PaintingAfterTextMakesTheBrushSolidAgain) {
    const struct {
        const char* Name;
        std::function<void(TRobot&)> Paint;
        TColor Under; // at (300, 400) afterwards
    } Cases[] = {
        {"SetXY", [](TRobot& R) { R.SetXY(320, 400); }, clBlack},
        {"Point", [](TRobot& R) { R.Point(9); }, clBlack},
        {"Fill", [](TRobot& R) { R.Fill(clYellow); }, clYellow},
        {"CS", [](TRobot&) { CS(clYellow); }, clYellow},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        CS(clSilver);
        TRobot Robot(50, 50, 0);
        Robot.Text("abc");
        // Text must have left the brush clear, or the check for a solid brush after Paint would
        // prove nothing.
        ASSERT_EQ(Canvas.Brush.Style, TBrushStyle::bsClear);
        // Moving with the pen up neither draws nor touches the brush, so Paint starts with the
        // clear brush at a silver pixel.
        Robot.PU();
        Robot.SetXY(300, 400);
        EXPECT_EQ(Canvas.Brush.Style, TBrushStyle::bsClear);
        // The SetXY case needs the pen down, since a move without drawing would leave the brush
        // clear.
        Robot.PD();
        Case.Paint(Robot);
        EXPECT_EQ(Canvas.Brush.Style, TBrushStyle::bsSolid);
        EXPECT_EQ(Canvas.Pixel(300, 400), Case.Under);
    }
}

// Logs every call that reaches an overridable primitive, then does what the
// base class does, so that calls made from inside the base are seen too.
struct TLoggingRobot : TRobot {
    using TRobot::TRobot;
    std::vector<std::string> Log;

    void Note(const char* Name, std::initializer_list<double> Arguments) {
        std::ostringstream Line;
        // A stream prints six significant digits by default, so the expected texts below have
        // forms such as 91.3397.
        Line << Name;
        for (double Argument : Arguments) {
            Line << " " << Argument;
        }
        Log.push_back(Line.str());
    }
    void SetH(double Angle) override {
        Note("SetH", {Angle});
        TRobot::SetH(Angle);
    }
    void SetXY(double NewX, double NewY) override {
        // Noted before the base call, so an outer call stands ahead of the ones made from inside
        // it: SetXY, then MoveXY.
        Note("SetXY", {NewX, NewY});
        TRobot::SetXY(NewX, NewY);
    }
    void MoveXY(double NewX, double NewY) override {
        Note("MoveXY", {NewX, NewY});
        TRobot::MoveXY(NewX, NewY);
    }
    void PD() override {
        Note("PD", {});
        TRobot::PD();
    }
    void PU() override {
        Note("PU", {});
        TRobot::PU();
    }
    void Point(double NewWidth) override {
        Note("Point", {NewWidth});
        TRobot::Point(NewWidth);
    }
};

TEST_F(TRobotTest, OperationsGoThroughTheOverridablePrimitives) {
    // RT hands SetH the plain sum 300 + 90 = 390, because bringing it into range is left to SetH.
    // FD(10) at heading 300 goes 8.66 to the left and 5 up, which gives 91.3397 and 95. With the
    // pen down SetXY calls no other logged method; with the pen up it goes on to MoveXY.
    const struct {
        const char* Name;
        bool Down;
        std::function<void(TRobot&)> Action;
        std::vector<std::string> Calls;
    } Cases[] = {
        {"RT", true, [](TRobot& R) { R.RT(90); }, {"SetH 390"}},
        {"LT", true, [](TRobot& R) { R.LT(30); }, {"SetH 270"}},
        {"Towards", true, [](TRobot& R) { R.Towards(150, 100); }, {"SetH 90"}},
        {"FD", true, [](TRobot& R) { R.FD(10); }, {"SetXY 91.3397 95"}},
        {"FD pen up",
         false,
         [](TRobot& R) { R.FD(-10); },
         {"SetXY 108.66 105", "MoveXY 108.66 105"}},
        {"SetX", true, [](TRobot& R) { R.SetX(120); }, {"SetXY 120 100"}},
        {"SetY", true, [](TRobot& R) { R.SetY(80); }, {"SetXY 100 80"}},
        {"SetXY pen up",
         false,
         [](TRobot& R) { R.SetXY(30, 40); },
         {"SetXY 30 40", "MoveXY 30 40"}},
        {"SetPen down", false, [](TRobot& R) { R.SetPen(true); }, {"PD"}},
        {"SetPen up", true, [](TRobot& R) { R.SetPen(false); }, {"PU"}},
        {"Draw", true, [](TRobot& R) { R.Draw(); }, {"Point 0"}},
    };
    for (const auto& Case : Cases) {
        TLoggingRobot Robot(100, 100, 300);
        // The field is set directly, since PD or PU would add an entry to the log.
        Robot.FDown = Case.Down;
        Case.Action(Robot);
        EXPECT_EQ(Robot.Log, Case.Calls) << Case.Name;
    }
}

TEST_F(TRobotTest, ZeroedConstructorLeavesEveryFieldZero) {
    struct TBare : TRobot {
        TBare() : TRobot(TZeroed{}) {}
    };
    const TBare Robot;
    // Unlike a default robot, this one stands at (0, 0) with its pen up and a pen width of 0
    // instead of 1.
    EXPECT_EQ(Robot.FX, 0);
    EXPECT_EQ(Robot.FY, 0);
    EXPECT_EQ(Robot.FH, 0);
    EXPECT_FALSE(Robot.FDown);
    EXPECT_EQ(Robot.FPC, 0);
    EXPECT_EQ(Robot.FPW, 0);
    EXPECT_EQ(Robot.Value, 0);
}

TEST_F(TRobotTest, FarLineDrawsJustItsVisiblePart) {
    // The ends lie far beyond 32-bit coordinates, and the first two cases draw the same line in
    // both directions. The last line ends within the picture, so its visible part stops at column
    // 100.
    const struct {
        double X1, Y1, X2, Y2;
        TBox Visible;
    } Cases[] = {
        {-1e12, 300, 1e12, 300, {0, 300, 499, 300}},
        {1e12, 300, -1e12, 300, {0, 300, 499, 300}},
        {250, -1e12, 250, 1e12, {250, 0, 250, 599}},
        {-1e12, 10, 100, 10, {0, 10, 100, 10}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message()
                     << Case.X1 << "," << Case.Y1 << " to " << Case.X2 << "," << Case.Y2);
        CS(clSilver);
        TRobot Robot(Case.X1, Case.Y1, 0);
        Robot.SetXY(Case.X2, Case.Y2);
        const auto Pixels = Drawn();
        EXPECT_EQ(BoundsOf(Pixels), Case.Visible);
        // The lines are one pixel thick, so the count is the length: 500, 500, 600 and 101.
        EXPECT_EQ(static_cast<long long>(Pixels.size()),
                  (Case.Visible.Right - Case.Visible.Left + 1) *
                      (Case.Visible.Bottom - Case.Visible.Top + 1));
        // Clipping concerns just the drawing; the robot itself stands at the far end.
        EXPECT_EQ(Robot.FX, Case.X2);
        EXPECT_EQ(Robot.FY, Case.Y2);
    }
}

TEST_F(TRobotTest, FarSteepLineKeepsItsDirection) {
    // Through (250, 300) with slope 2, both ends a trillion pixels away.
    TRobot Robot(250 - 1e12, 300 - 2e12, 0);
    Robot.SetXY(250 + 1e12, 300 + 2e12);
    // The line crosses row 0 at column 100 and row 599 at 399.5, so it stays within the picture
    // over its whole height and no row may be empty.
    std::vector<int> PerRow(Canvas.Height());
    for (auto [X, Y] : Drawn()) {
        ++PerRow[Y];
        ASSERT_LE(std::abs(X - (250 + (Y - 300) / 2.0)), 1) << X << "," << Y;
    }
    EXPECT_EQ(std::count(PerRow.begin(), PerRow.end(), 0), 0);
    // Exactly the pixels of the same line drawn from just off the picture.
    const QImage Far = Snapshot().copy();
    CS(clSilver);
    // From (-50, -300) to (550, 900): the same slope through the same point, with both ends
    // outside the picture.
    TRobot Near(250 - 300, 300 - 600, 0);
    Near.SetXY(250 + 300, 300 + 600);
    EXPECT_TRUE(Snapshot() == Far);
}

TEST_F(TRobotTest, FarAwayRobotPaintsNothingYetHugeDotCoversAll) {
    for (auto [X, Y] :
         {std::pair{1e300, -1e300}, {Infinity, 300}, {250, -Infinity}, {-1e300, 1e300}}) {
        TRobot Robot(X, Y, 0);
        Robot.SetPW(7);
        Robot.Point(9);
        // Even an enormous dot must paint nothing from these positions.
        Robot.Point(1e300);
        Robot.Text("Wm");
        Robot.Fill(clRed);
        Robot.SetXY(X, Y);
        EXPECT_TRUE(Drawn().empty()) << X << "," << Y;
    }
    // 1e16 still fits a 64-bit integer, 1e300 and infinity do not; the dot must cover the picture
    // in either case.
    for (double Width : {1e16, 1e300, Infinity}) {
        CS(clSilver);
        TRobot Robot(250, 300, 0);
        Robot.SetPC(clRed);
        Robot.Point(Width);
        EXPECT_TRUE(PixelsNotOf(Canvas, clRed).empty()) << Width;
    }
}

TEST_F(TRobotTest, FarEndsAndHugeWidthsDrawWhatTheyReach) {
    // Ends beyond what pixel coordinates hold, each exact in a double.
    constexpr double FarX = 1.5 * 9007199254740992.0, FarY = FarX / 2; // 1.5 * 2^53
    const struct {
        const char* Name;
        double X, Y, Heading;
        std::function<void(TRobot&)> Action;
        std::vector<std::pair<int, int>> Reached;
    } Cases[] = {
        {"line through the middle with slope 1/2",
         250 - FarX,
         300 - FarY,
         0,
         [&](TRobot& R) { R.SetXY(250 + FarX, 300 + FarY); },
         {{250, 300}, {100, 225}, {0, 175}, {498, 424}}},
        {"dot far away, wider than its distance",
         1e16,
         300,
         0,
         [](TRobot& R) { R.Point(3e16); },
         {{250, 300}, {0, 0}, {499, 599}}},
        {"line far above, pen wider than its distance",
         0,
         -1000,
         90,
         [](TRobot& R) {
             R.SetPW(20000);
             R.FD(500);
         },
         {{250, 300}, {0, 0}, {499, 599}}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        CS(clSilver);
        TRobot Robot(Case.X, Case.Y, Case.Heading);
        Robot.SetPC(clRed);
        Case.Action(Robot);
        for (auto [X, Y] : Case.Reached) {
            EXPECT_EQ(Canvas.Pixel(X, Y), clRed) << X << "," << Y;
        }
    }
    // The middle line is exactly the one drawn between near ends.
    CS(clSilver);
    // Drawn again alone, since the loop left the pixels of its last case on the surface. Its near
    // twin runs from (-750, -200) to (1250, 800), with the same slope through (250, 300).
    TRobot Far(250 - FarX, 300 - FarY, 0);
    Far.SetXY(250 + FarX, 300 + FarY);
    const QImage FarLine = Snapshot().copy();
    CS(clSilver);
    TRobot Near(250 - 1000, 300 - 500, 0);
    Near.SetXY(250 + 1000, 300 + 500);
    EXPECT_TRUE(Snapshot() == FarLine);
}

TEST_F(TRobotTest, NaNPositionDrawsNothing) {
    const struct {
        const char* Name;
        double X, Y;
        std::function<void(TRobot&)> Action;
    } Cases[] = {
        {"SetXY to NaN x", 100, 100, [](TRobot& R) { R.SetXY(NaN, 100); }},
        {"SetXY to NaN y", 100, 100, [](TRobot& R) { R.SetXY(100, NaN); }},
        {"SetXY from NaN", NaN, 100, [](TRobot& R) { R.SetXY(100, 100); }},
        {"MoveXY to NaN", 100, 100,
         [](TRobot& R) {
             // With the pen up the NaN reaches MoveXY, the other way out of SetXY.
             R.PU();
             R.SetXY(NaN, NaN);
         }},
        {"FD from NaN", 100, NaN, [](TRobot& R) { R.FD(10); }},
        {"Point", NaN, 100, [](TRobot& R) { R.Point(5); }},
        {"Point", 100, NaN, [](TRobot& R) { R.Point(NaN); }},
        {"Draw", NaN, NaN, [](TRobot& R) { R.Draw(); }},
        {"Fill", NaN, 100, [](TRobot& R) { R.Fill(clRed); }},
        {"Fill", 100, NaN, [](TRobot& R) { R.Fill(clRed); }},
        {"Text", NaN, 100, [](TRobot& R) { R.Text("Wm"); }},
        {"Text", 100, NaN, [](TRobot& R) { R.Text("Wm"); }},
    };
    for (const auto& Case : Cases) {
        TRobot Robot(Case.X, Case.Y, 0);
        // Widens the pen to five pixels, which also gives Draw its dot size.
        Robot.SetPW(5);
        Case.Action(Robot);
        // The picture is not cleared between cases, as it has to stay silver throughout. A mark
        // left by one case would make the later ones fail too, so the first failure is the one to
        // look at.
        EXPECT_TRUE(Drawn().empty()) << Case.Name << " at " << Case.X << "," << Case.Y;
    }
}

} // namespace
