#include "KrelvinaUnit.h"
#include "NamedCases.h"
#include "Random.h"
#include "Surface.h"
#include "TAuto.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace {

// Cars on the test surface; the difficulty is a global, so it is put back.
class TCarTest : public testing::Test {
protected:
    int SavedDifficulty = Obtiaznost;

    void SetUp() override {
        TestSurface();
        SetRandSeed(4711);
    }
    void TearDown() override { Obtiaznost = SavedDifficulty; }

    static std::unique_ptr<TAuto> Car(int Lane, int SurX, int Rychlost) {
        auto New = std::make_unique<TAuto>(Lane, &TestSurface());
        New->SurX = SurX;
        New->Rychlost = Rychlost;
        return New;
    }
};

struct TLaneCase {
    const char* Name;
    int Lane;
    int Entry;     // SurX of a new car
    int AfterTick; // SurX after one tick from 100 at speed 7
};

class TCarLaneTest : public TCarTest, public testing::WithParamInterface<TLaneCase> {};

TEST_P(TCarLaneTest, WaitsBeyondTheEntryEdgeAndDrivesByLaneParity) {
    const TLaneCase Case = GetParam();
    TAuto New(Case.Lane, &TestSurface());
    EXPECT_EQ(New.SurX, Case.Entry);
    EXPECT_EQ(New.CisloPruhu, Case.Lane);
    EXPECT_EQ(New.C, &TestSurface());

    New.SurX = 100;
    New.Rychlost = 7;
    New.Tik();
    EXPECT_EQ(New.SurX, Case.AfterTick);
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, TCarLaneTest,
    testing::Values(TLaneCase{"Lane0", 0, -80, 107}, TLaneCase{"Lane1", 1, 500, 93},
                    TLaneCase{"Lane2", 2, -80, 107}, TLaneCase{"Lane3", 3, 500, 93},
                    TLaneCase{"Lane6", 6, -80, 107}, TLaneCase{"Lane7", 7, 500, 93}),
    TCaseName{});

struct TSpeedCase {
    const char* Name;
    int Difficulty;
    int Lowest;   // the smallest speed drawn
    int SeenUpTo; // every speed from Lowest to this one turns up
    int Highest;  // no speed above this one
};

class TCarSpeedTest : public TCarTest, public testing::WithParamInterface<TSpeedCase> {};

TEST_P(TCarSpeedTest, SpeedAndColourAreDrawnByTheDifficulty) {
    const TSpeedCase Case = GetParam();
    Obtiaznost = Case.Difficulty;
    std::map<int, int> Speeds;
    std::set<TColor> Colours;
    for (int I = 0; I < 5000; ++I) {
        const TAuto New(I % PocetPruhov, &TestSurface());
        ++Speeds[New.Rychlost];
        ASSERT_GE(New.F, 0);
        ASSERT_LE(New.F, 0xFFFFFF);
        ASSERT_EQ(New.FPC, New.F);
        Colours.insert(New.F);
    }
    EXPECT_EQ(Speeds.begin()->first, Case.Lowest);
    EXPECT_LE(Speeds.rbegin()->first, Case.Highest);
    for (int Speed = Case.Lowest; Speed <= Case.SeenUpTo; ++Speed) {
        EXPECT_GT(Speeds[Speed], 0) << "speed " << Speed;
    }
    // The whole range of colours is used, not just a part of it.
    EXPECT_GT(Colours.size(), 4900u);
    EXPECT_GT(*Colours.rbegin(), 0xF00000);
}

// With a negative bound the top speed needs a raw draw of exactly 0, so it is
// allowed but not expected.
INSTANTIATE_TEST_SUITE_P(Difficulties, TCarSpeedTest,
                         testing::Values(TSpeedCase{"Easy", 0, 5, 5, 5},
                                         TSpeedCase{"Medium", 1, 5, 9, 9},
                                         TSpeedCase{"Hard", 2, 5, 14, 14},
                                         TSpeedCase{"BelowEasy", -1, 1, 4, 5}),
                         TCaseName{});

struct TEdgeCase {
    const char* Name;
    int Lane;
    int SurX;
    bool (TAuto::*Test)() const;
    bool Expected;
};

class TCarEdgeTest : public TCarTest, public testing::WithParamInterface<TEdgeCase> {};

TEST_P(TCarEdgeTest, EdgesAreStrict) {
    const TEdgeCase Case = GetParam();
    const auto New = Car(Case.Lane, Case.SurX, 5);
    EXPECT_EQ(((*New).*Case.Test)(), Case.Expected)
        << "lane " << Case.Lane << " SurX " << Case.SurX;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TCarEdgeTest,
    testing::Values(TEdgeCase{"MimoEvenAtTheEdge", 0, 500, &TAuto::Mimo, false},
                    TEdgeCase{"MimoEvenBeyond", 4, 501, &TAuto::Mimo, true},
                    TEdgeCase{"MimoOddAtTheEdge", 1, -80, &TAuto::Mimo, false},
                    TEdgeCase{"MimoOddBeyond", 7, -81, &TAuto::Mimo, true},
                    TEdgeCase{"NaCesteEvenAtTheEdge", 2, 0, &TAuto::NaCeste, false},
                    TEdgeCase{"NaCesteEvenPast", 0, 1, &TAuto::NaCeste, true},
                    TEdgeCase{"NaCesteOddAtTheEdge", 3, 420, &TAuto::NaCeste, false},
                    TEdgeCase{"NaCesteOddPast", 1, 419, &TAuto::NaCeste, true}),
    TCaseName{});

struct TMatchCase {
    const char* Name;
    int Lane;
    int OtherSurX;
    int OtherSpeed;
    int Speed;
    int Expected;
};

class TCarMatchTest : public TCarTest, public testing::WithParamInterface<TMatchCase> {};

TEST_P(TCarMatchTest, NewCarCannotCatchUpBeforeTheOtherLeaves) {
    const TMatchCase Case = GetParam();
    const auto Other = Car(Case.Lane, Case.OtherSurX, Case.OtherSpeed);
    TAuto New(Case.Lane, &TestSurface());
    New.Rychlost = Case.Speed;
    New.AbyNenarazil(*Other);
    EXPECT_EQ(New.Rychlost, Case.Expected);
    EXPECT_EQ(Other->Rychlost, Case.OtherSpeed);
}

// The other car needs T ticks to leave; the new car may cover at most the
// image width in that time, and an over-fast one gets round(500 / T - 0.5)
// with halves to even. T is 80, 50, 100 and 76 below.
INSTANTIATE_TEST_SUITE_P(Cases, TCarMatchTest,
                         testing::Values(TMatchCase{"TooFast", 0, 100, 5, 9, 6},
                                         TMatchCase{"SlowEnough", 0, 100, 5, 6, 6},
                                         TMatchCase{"HalfRoundsUpToEven", 0, 250, 5, 11, 10},
                                         TMatchCase{"ExactlyTheWidth", 0, 250, 5, 10, 10},
                                         TMatchCase{"HalfRoundsDownToEven", 0, 100, 4, 6, 4},
                                         TMatchCase{"ExactlyTheWidthAtOddSpeed", 0, 100, 4, 5, 5},
                                         TMatchCase{"OddLane", 1, 300, 5, 7, 6},
                                         TMatchCase{"OtherStands", 0, 100, 0, 9, 9},
                                         TMatchCase{"OtherBacks", 1, 300, -3, 7, 7}),
                         TCaseName{});

TEST_F(TCarTest, MatchingSeveralCarsOnlyEverLowersTheSpeed) {
    // Alone, these would leave a new car of speed 14 at 14, 4 and 13.
    std::array Others{Car(0, 410, 5), Car(0, 50, 4), Car(0, 200, 8)};
    std::array Order{0, 1, 2};
    do {
        TAuto New(0, &TestSurface());
        New.Rychlost = 14;
        for (const int I : Order) {
            const int Before = New.Rychlost;
            New.AbyNenarazil(*Others[I]);
            EXPECT_LE(New.Rychlost, Before) << "against car " << I;
        }
        EXPECT_EQ(New.Rychlost, 4) << Order[0] << Order[1] << Order[2];
    } while (std::next_permutation(Order.begin(), Order.end()));
}

// A car of lane 0 at SurX 100 has its wheel line at y 110; the others are
// the same picture moved.
struct TPlace {
    const char* Name;
    int Lane;
    int SurX;
};

class TCarDrawingTest : public TCarTest, public testing::WithParamInterface<TPlace> {
protected:
    static constexpr TColor Body = 0x3050A0;
};

TEST_P(TCarDrawingTest, DrawsBodyRoofAndWheels) {
    const TPlace Place = GetParam();
    CS(clSilver);
    const auto New = Car(Place.Lane, Place.SurX, 5);
    New->F = Body;
    New->Nakresli();
    const TCanvas& Canvas = TestSurface().Canvas();
    const int DX = Place.SurX - 100, DY = 60 * Place.Lane;
    const auto At = [&](int X, int Y) { return Canvas.Pixel(X + DX, Y + DY); };

    // Wheels below the chassis.
    EXPECT_EQ(At(120, 115), clBlack);
    EXPECT_EQ(At(160, 118), clBlack);
    // Their upper halves belong to the body.
    EXPECT_EQ(At(120, 102), Body);
    EXPECT_EQ(At(160, 101), Body);
    for (int X = 100; X <= 180; ++X) {
        EXPECT_EQ(At(X, 110), Body) << "chassis at " << X;
    }
    for (int X = 125; X <= 155; ++X) {
        EXPECT_EQ(At(X, 65), Body) << "roof at " << X;
    }
    EXPECT_EQ(At(110, 100), Body);
    EXPECT_EQ(At(140, 80), Body);
    // In the box but in front of the windscreen and behind the rear window.
    EXPECT_EQ(At(177, 70), clSilver);
    EXPECT_EQ(At(103, 70), clSilver);

    for (const auto& [X, Y] : PixelsNotOf(Canvas, clSilver)) {
        ASSERT_TRUE(X - DX >= 97 && X - DX <= 183 && Y - DY >= 62 && Y - DY <= 121)
            << "painted at " << X << "," << Y;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, TCarDrawingTest,
                         testing::Values(TPlace{"Lane0", 0, 100}, TPlace{"Lane3", 3, 250},
                                         TPlace{"Lane7", 7, 17}),
                         TCaseName{});

struct TColourCase {
    const char* Name;
    TColor Colour;
    int Lane;
    int SurX;
};

class TCarColourTest : public TCarTest, public testing::WithParamInterface<TColourCase> {};

// A body colour equal to the road or to the wheels, or a car only partly on
// the picture, must not let a fill run out onto the road.
TEST_P(TCarColourTest, PaintsNothingOutsideItsBox) {
    const TColourCase Case = GetParam();
    CS(clSilver);
    const auto New = Car(Case.Lane, Case.SurX, 5);
    New->F = Case.Colour;
    New->Nakresli();
    const int Left = Case.SurX - 3, Right = Case.SurX + 83;
    const int Top = 60 * Case.Lane + 62, Bottom = 60 * Case.Lane + 121;
    const auto Painted = PixelsNotOf(TestSurface().Canvas(), clSilver);
    for (const auto& [X, Y] : Painted) {
        ASSERT_TRUE(X >= Left && X <= Right && Y >= Top && Y <= Bottom)
            << "painted at " << X << "," << Y;
        ASSERT_TRUE(TestSurface().Canvas().Pixel(X, Y) == Case.Colour ||
                    TestSurface().Canvas().Pixel(X, Y) == clBlack)
            << X << "," << Y;
    }
    // The wheels or the chassis show, whatever the body colour.
    EXPECT_FALSE(Painted.empty());
}

INSTANTIATE_TEST_SUITE_P(Colours, TCarColourTest,
                         testing::Values(TColourCase{"Silver", clSilver, 0, 100},
                                         TColourCase{"Black", clBlack, 0, 100},
                                         TColourCase{"White", clWhite, 2, 300},
                                         TColourCase{"LeavingByTheLeftEdge", 0x3050A0, 1, -50},
                                         TColourCase{"LeavingByTheRightEdge", 0x3050A0, 4, 460},
                                         TColourCase{"BlackMostlyOff", clBlack, 5, -70}),
                         TCaseName{});

} // namespace
