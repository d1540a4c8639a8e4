/*
 * Drives a complete game through its public calls and checks the lanes, player, timer, generator
 * and message boxes it leaves behind. Most tests start with NewGame, set up a scene with PutCar or
 * MoveXY, run a tick or a single rule, then compare cars, pixels or recorded messages. The
 * difficulty and the number of lanes are globals that a new game may change, so loops over
 * PocetPruhov belong after NewGame. Several tests replay a seed: they draw the numbers themselves
 * first, then rewind the generator and let the game draw the same ones.
 */
#include "Errors.h"
#include "GameFixture.h"
#include "NamedCases.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* WonText = "Vyhral/a si";
constexpr const char* LostText = "Prehral/a si. Zrazilo ťa auto!";

int EntryOf(int Lane) {
    // Even lanes drive to the right and start one car width left of the picture; odd lanes drive
    // to the left and start at its right edge. Lane 0 gives -80 and lane 1 gives 500.
    return Lane % 2 == 0 ? -SirkaA : 500;
}

// The cars of a lane, front first, that were already there in Before.
std::vector<TRobot*> Remaining(const THra& Game, int Lane, const std::set<TRobot*>& Before) {
    // Before is only searched by address and its pointers are never followed, so it may still hold
    // cars that the lane has already destroyed. The cars returned come from the lane itself and
    // stay owned by it.
    std::vector<TRobot*> Cars;
    const TLane& Group = *Game.PoleAut[Lane];
    for (int J = 0; J < Group.Count(); ++J) {
        if (Before.count(Group.GetRobot(J))) {
            Cars.push_back(Group.GetRobot(J));
        }
    }
    return Cars;
}

// Empties a lane without ending the game. The rising index relies on EraseRobot leaving the other
// cars at their positions; Compact then closes the gaps, and after it any reference to a car of
// this lane is dead.
void ClearLane(THra& Game, int Lane) {
    TLane& Group = *Game.PoleAut[Lane];
    for (int J = 0; J < Group.Count(); ++J) {
        Group.EraseRobot(J);
    }
    Group.Compact();
}

struct TLaneCountCase {
    const char* Name;
    // Matters because the lane count is a global that outlives a game: a difficulty outside 0 to 2
    // shows whatever the game before it left there.
    int Before; // the difficulty of the game played before
    int Difficulty;
    int Lanes;
};

class TGameLaneCountTest : public TGameTest, public testing::WithParamInterface<TLaneCountCase> {};

TEST_P(TGameLaneCountTest, DifficultyChoosesTheLanes) {
    const TLaneCountCase Case = GetParam();
    // Played only for its effect on the globals. The second NewGame ends and destroys this game,
    // so its reference must not be kept.
    NewGame(Case.Before);
    const THra& Game = NewGame(Case.Difficulty);
    EXPECT_EQ(Obtiaznost, Case.Difficulty);
    EXPECT_EQ(PocetPruhov, Case.Lanes);
    // The array has to agree with the global, since the loops elsewhere index PoleAut by
    // PocetPruhov.
    ASSERT_EQ(Game.PoleAut.size(), static_cast<size_t>(Case.Lanes));
    for (const auto& Lane : Game.PoleAut) {
        EXPECT_EQ(Lane->Count(), 0);
    }
}

// Any other difficulty keeps the lanes of the game before.
INSTANTIATE_TEST_SUITE_P(Difficulties, TGameLaneCountTest,
                         testing::Values(TLaneCountCase{"Easy", 2, 0, 3},
                                         TLaneCountCase{"Medium", 0, 1, 5},
                                         TLaneCountCase{"Hard", 1, 2, 8},
                                         TLaneCountCase{"AboveHardKeepsFive", 1, 5, 5},
                                         TLaneCountCase{"BelowEasyKeepsEight", 2, -1, 8},
                                         TLaneCountCase{"BelowEasyKeepsThree", 0, -1, 3},
                                         TLaneCountCase{"AboveHardKeepsThree", 0, 5, 3}),
                         TCaseName{});

class TGameCreateTest : public TGameTest, public testing::WithParamInterface<bool> {};

TEST_P(TGameCreateTest, DrawsRoadAndPlayerAndLeavesTheTimerAlone) {
    const bool Running = GetParam();
    // Flooding the surface with red gives a colour that neither the road nor the player uses, so
    // any spot the constructor fails to paint would remain red.
    TestSurface(); // bound first: the red must land on the surface the game draws on
    CS(clRed);
    Timer.SetEnabled(Running);
    // Built directly instead of through NewGame, which switches the timer on itself and would hide
    // what the constructor does to it.
    Hra = std::make_unique<THra>(&TestSurface(), RoadPicturePath, 1, &Timer);
    EXPECT_EQ(Timer.Enabled(), Running);

    const TCanvas& Canvas = TestSurface().Canvas();
    // The whole 500 by 600 picture must have been painted over, so the count of pixels that are
    // not red equals its full area.
    EXPECT_EQ(PixelsNotOf(Canvas, clRed).size(), 500u * 600u);
    EXPECT_EQ(Canvas.Pixel(250, 300), clSilver);
    // The player's corner is its bottom left one, at 235, 600. This probe is 15 right and 15 up
    // from there, inside the square; the next one lies on its left outline.
    EXPECT_EQ(Canvas.Pixel(250, 585), clYellow);
    EXPECT_EQ(Canvas.Pixel(235, 585), clBlack);
    ASSERT_NE(Hra->Hrac, nullptr);
    EXPECT_EQ(Hra->Hrac->FX, 235);
    EXPECT_EQ(Hra->Hrac->FY, 600);
}

INSTANTIATE_TEST_SUITE_P(TimerStates, TGameCreateTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             // The parameter is a bare bool with no Name field, so TCaseName does
                             // not fit and the names are made here.
                             return Info.param ? "Running" : "Stopped";
                         });

TEST_F(TGameTest, MissingRoadPictureIsReportedByName) {
    const std::string Missing = KRELVINA_DATA_DIR "/chyba.bmp";
    try {
        THra Game(&TestSurface(), Missing, 0, &Timer);
        ADD_FAILURE() << "a game without its road";
    } catch (const EInOutError& Error) {
        // The message must contain the path exactly as it was passed in, so the player can tell
        // which picture is absent.
        EXPECT_NE(std::string(Error.what()).find(Missing), std::string::npos) << Error.what();
    }
}

TEST_F(TGameTest, EmptyLaneTakesTheNewCarAsItCame) {
    THra& Game = NewGame(2);
    int Fastest = 0;
    for (std::uint32_t Seed = 1; Seed <= 40; ++Seed) {
        const int Lane = static_cast<int>(Seed) % PocetPruhov;
        SetRandSeed(Seed);
        // Building a car draws its speed and colour from the generator. With the same seed set
        // again, PridajAuto must produce the same pair, which also shows that it draws nothing
        // else before the car is built.
        const TAuto Probe(Lane, &TestSurface());
        SetRandSeed(Seed);
        Game.PridajAuto(Lane);
        ASSERT_EQ(Game.PoleAut[Lane]->Count(), 1);
        const TAuto& New = Game.Auto(Lane, 0);
        EXPECT_EQ(New.Rychlost, Probe.Rychlost) << "seed " << Seed;
        EXPECT_EQ(New.F, Probe.F);
        EXPECT_EQ(New.SurX, EntryOf(Lane));
        EXPECT_EQ(New.CisloPruhu, Lane);
        Fastest = std::max(Fastest, New.Rychlost);
        // The new car still waits at the entry edge and would keep the next one out. With eight
        // lanes, seed 9 comes back to the lane of seed 1, so the lane has to be emptied first.
        ClearLane(Game, Lane);
    }
    // Proves that the seeds reach the top speed of this difficulty, so an unwanted cap in an empty
    // lane would have shown up above.
    EXPECT_EQ(Fastest, 14);
}

struct TEntryCase {
    const char* Name;
    int Lane;
    std::vector<int> Cars; // SurX of the cars there, front first
    bool Accepted;
};

class TGameEntryTest : public TGameTest, public testing::WithParamInterface<TEntryCase> {};

// A lane is open when its cars have cleared the entry edge completely: SurX above 0 in even lanes,
// below 420 in odd ones. One car still at the edge closes it, so {300, 0} refuses while {300, 1}
// accepts.
TEST_P(TGameEntryTest, LaneTakesACarOnlyWhenAllItsCarsAreOnTheRoad) {
    const TEntryCase& Case = GetParam();
    THra& Game = NewGame(2);
    const TLane& Lane = *Game.PoleAut[Case.Lane];
    for (const int SurX : Case.Cars) {
        PutCar(Case.Lane, SurX, 14);
    }
    const int Before = Lane.Count();
    Game.PridajAuto(Case.Lane);
    // Accepted counts as 0 or 1, so one check covers both outcomes.
    ASSERT_EQ(Lane.Count(), Before + Case.Accepted);
    if (!Case.Accepted) {
        // The refused car is gone; once every car is past the edge, a new
        // attempt gets in.
        for (int J = 0; J < Lane.Count(); ++J) {
            // The nearest positions that count as on the road, one pixel past the edge on either
            // side.
            Game.Auto(Case.Lane, J).SurX = Case.Lane % 2 == 0 ? 1 : 419;
        }
        Game.PridajAuto(Case.Lane);
        ASSERT_EQ(Lane.Count(), Before + 1);
    }
    // New cars join at the back, so the count from before is the index of the newcomer. In the
    // refused cases this is the car from the second attempt.
    const TAuto& New = Game.Auto(Case.Lane, Before);
    EXPECT_EQ(New.SurX, EntryOf(Case.Lane));
    EXPECT_EQ(New.CisloPruhu, Case.Lane);
}

INSTANTIATE_TEST_SUITE_P(Lanes, TGameEntryTest,
                         testing::Values(TEntryCase{"Waiting", 0, {-80}, false},
                                         TEntryCase{"AtTheEdge", 0, {0}, false},
                                         TEntryCase{"JustPast", 0, {1}, true},
                                         TEntryCase{"LastAtTheEdge", 0, {300, 0}, false},
                                         TEntryCase{"LastJustPast", 2, {300, 1}, true},
                                         TEntryCase{"OddWaiting", 1, {500}, false},
                                         TEntryCase{"OddAtTheEdge", 1, {420}, false},
                                         TEntryCase{"OddJustPast", 1, {419}, true},
                                         TEntryCase{"OddLastAtTheEdge", 3, {100, 420}, false},
                                         TEntryCase{"OddLastJustPast", 7, {100, 419}, true}),
                         TCaseName{});

TEST_F(TGameTest, NewCarIsMatchedAgainstEveryCarOfItsLane) {
    THra& Game = NewGame(2);
    // Only the middle car is slow enough to matter: it needs 80 ticks to
    // leave, so the new car may do 6 at most.
    TAuto* Far = &PutCar(0, 400, 14);
    // At speed 5 it needs (500 - 100) / 5 = 80 ticks to leave. A newcomer at 7 would cover 560
    // pixels in that time, more than the 500 allowed; at 6 it covers 480. The cars at speed 14
    // leave soon enough to permit even a newcomer at 14.
    TAuto* Slow = &PutCar(0, 100, 5);
    TAuto* Near = &PutCar(0, 20, 14);
    int Capped = 0;
    for (std::uint32_t Seed = 1; Seed <= 20; ++Seed) {
        SetRandSeed(Seed);
        const TAuto Probe(0, &TestSurface());
        SetRandSeed(Seed);
        Game.PridajAuto(0);
        ASSERT_EQ(Game.PoleAut[0]->Count(), 4);
        EXPECT_EQ(Game.PoleAut[0]->GetRobot(0), Far);
        EXPECT_EQ(Game.PoleAut[0]->GetRobot(1), Slow);
        EXPECT_EQ(Game.PoleAut[0]->GetRobot(2), Near);
        EXPECT_EQ(Game.Auto(0, 3).SurX, -SirkaA);
        // A draw of 6 or less must pass unchanged and a faster one must drop to exactly 6,
        // although the slow car is neither the first nor the last in the lane.
        EXPECT_EQ(Game.Auto(0, 3).Rychlost, std::min(Probe.Rychlost, 6)) << "seed " << Seed;
        Capped += Probe.Rychlost > 6;
        // Takes the newcomer out again so that the next seed meets the same three cars. Left at
        // the entry edge, it would close the lane.
        Game.PoleAut[0]->EraseRobot(3);
        Game.PoleAut[0]->Compact();
    }
    // Without at least one draw above 6, the comparison with the cap would hold even if no
    // matching took place.
    EXPECT_GT(Capped, 0);
}

TEST_F(TGameTest, EnteringCarMovesOnceBeforeItIsDrawn) {
    THra& Game = NewGame(2);
    int Lane = -1;
    // Stops after the first tick that brings a car, so the car is seen after exactly one step. The
    // limit only keeps the test from running on if none ever comes.
    for (int Tick = 0; Tick < 2000 && Lane < 0; ++Tick) {
        Game.Tik();
        for (int I = 0; I < PocetPruhov; ++I) {
            if (Game.PoleAut[I]->Count() > 0) {
                Lane = I;
            }
        }
    }
    ASSERT_GE(Lane, 0) << "no car came";
    ASSERT_EQ(Game.PoleAut[Lane]->Count(), 1);
    const TAuto& Car = Game.Auto(Lane, 0);
    const bool Right = Lane % 2 == 0;
    EXPECT_EQ(Car.SurX, EntryOf(Lane) + (Right ? Car.Rychlost : -Car.Rychlost));
    // The end of the chassis that leads: off the picture had it been drawn
    // at the entry edge.
    const int X = Right ? Car.SurX + SirkaA - 2 : Car.SurX + 2;
    // With the lowest speed of 5, a car in an even lane stands at -75 and the probe reads x 3.
    // Drawn before its step, the car would have had that point at -2, outside the picture, and the
    // road would show here instead.
    EXPECT_EQ(TestSurface().Canvas().Pixel(X, VyskaP * Lane + FirstWheelLine), Car.F);
}

// Before the first car exists, a tick draws nothing but its number from
// 0 ... 19 and, only when that is 0, the lane; the car enters there.
TEST_F(TGameTest, FirstCarEntersAtTheFirstZeroIntoTheLaneDrawnNext) {
    // The game's draws are rehearsed first: count ticks until a draw of 0, then draw the lane. If
    // the draws were 7, 3, 0, the first two ticks must leave the lanes empty and the third must
    // bring the car.
    for (const int Difficulty : {0, 1, 2}) {
        for (const std::uint32_t Seed : {3u, 77u, 2026u}) {
            SCOPED_TRACE(testing::Message() << "difficulty " << Difficulty << ", seed " << Seed);
            THra& Game = NewGame(Difficulty);
            // Set after NewGame, so that numbers drawn while a game is built could not shift the
            // sequence.
            SetRandSeed(Seed);
            int Ticks = 1;
            while (Random(20) != 0) {
                ++Ticks;
            }
            const int Lane = Random(PocetPruhov);

            // Rewinds to the start of the rehearsed sequence; from here on only the game may draw.
            SetRandSeed(Seed);
            for (int Tick = 1; Tick < Ticks; ++Tick) {
                Game.Tik();
            }
            for (int I = 0; I < PocetPruhov; ++I) {
                ASSERT_EQ(Game.PoleAut[I]->Count(), 0) << "lane " << I;
            }
            Game.Tik();
            for (int I = 0; I < PocetPruhov; ++I) {
                EXPECT_EQ(Game.PoleAut[I]->Count(), I == Lane ? 1 : 0) << "lane " << I;
            }
        }
    }
}

// With every lane held shut by a car standing at its entry edge, no car is
// made, so the ticks' own draws are all that move the generator.
TEST_F(TGameTest, EveryTickDrawsOneNumberAndALaneOnlyWhenItIsZero) {
    THra& Game = NewGame(1);
    for (int Lane = 0; Lane < PocetPruhov; ++Lane) {
        // Speed 0 keeps the car at its entry edge through all the ticks, so the lane never opens.
        PutCar(Lane, EntryOf(Lane), 0);
    }
    constexpr int Ticks = 400;
    constexpr std::uint32_t Seed = 99;
    SetRandSeed(Seed);
    int LaneDraws = 0;
    for (int Tick = 0; Tick < Ticks; ++Tick) {
        if (Random(20) == 0) {
            Random(PocetPruhov);
            ++LaneDraws;
        }
    }
    // Serves as a fingerprint of the generator's position. If the ticks draw a different sequence
    // of numbers, the draw after the replay comes from another position and will almost surely
    // differ.
    const int Next = Random(1 << 30);
    ASSERT_GT(LaneDraws, 5); // the stretch does draw lanes

    SetRandSeed(Seed);
    for (int Tick = 0; Tick < Ticks; ++Tick) {
        Game.Tik();
    }
    EXPECT_EQ(Random(1 << 30), Next);
    EXPECT_TRUE(Messages.empty());
    for (int Lane = 0; Lane < PocetPruhov; ++Lane) {
        EXPECT_EQ(Game.PoleAut[Lane]->Count(), 1);
    }
}

TEST_F(TGameTest, CarsThatLeaveAreRemovedAtTheEndOfTheirTick) {
    THra& Game = NewGame(0);
    // Steps to 503, past the edge at 500. Late reaches 501 and Alone 504, while Left in the odd
    // lane goes to -83, past -80. Removal therefore has to work at the front, in the middle and
    // for a lane's only car.
    TAuto* Front = &PutCar(0, 498, 5);
    TAuto* Second = &PutCar(0, 300, 5);
    TAuto* Late = &PutCar(0, 496, 5); // out of order, leaves too
    TAuto* Last = &PutCar(0, 100, 5);
    TAuto* Left = &PutCar(1, -78, 5);
    TAuto* Stays = &PutCar(1, 200, 5);
    TAuto* Alone = &PutCar(2, 499, 5);
    const std::set<TRobot*> Before{Front, Second, Late, Last, Left, Stays, Alone};

    Game.Tik();

    // A car may have come in during the tick; it is not among Before.
    EXPECT_EQ(Remaining(Game, 0, Before), (std::vector<TRobot*>{Second, Last}));
    // Losing the front car must neither remove the one behind it nor rob it of its step.
    EXPECT_EQ(Remaining(Game, 1, Before), (std::vector<TRobot*>{Stays}));
    EXPECT_TRUE(Remaining(Game, 2, Before).empty());
    EXPECT_EQ(Second->SurX, 305);
    EXPECT_EQ(Last->SurX, 105);
    EXPECT_EQ(Stays->SurX, 195);
    for (int I = 0; I < PocetPruhov; ++I) {
        for (int J = 0; J < Game.PoleAut[I]->Count(); ++J) {
            EXPECT_FALSE(Game.Auto(I, J).Mimo()) << "lane " << I << " car " << J;
        }
    }
    EXPECT_TRUE(Messages.empty());
}

struct TPlace {
    const char* Name;
    int X, Y;
};

class TGameFreeRoadTest : public TGameTest, public testing::WithParamInterface<TPlace> {};

// Probes beyond the picture's edge read no pixel, which is not a collision.
TEST_P(TGameFreeRoadTest, RoadAloneIsNoCollision) {
    const TPlace Place = GetParam();
    THra& Game = NewGame(2);
    Game.Hrac->MoveXY(Place.X, Place.Y);
    // Kolizia judges by the pixels on the surface. Drawing the road again wipes out the player and
    // anything else painted, so the probes meet nothing but road.
    TestSurface().Canvas().Draw(0, 0, *Game.Draha);
    EXPECT_FALSE(Game.Kolizia());
}

INSTANTIATE_TEST_SUITE_P(Corners, TGameFreeRoadTest,
                         testing::Values(TPlace{"Start", 235, 600}, TPlace{"BottomLeft", 5, 600},
                                         TPlace{"BottomRight", 465, 600}, TPlace{"TopLeft", 5, 5},
                                         TPlace{"TopRight", 465, 5}, TPlace{"Goal", 235, 30}),
                         TCaseName{});

struct TProbeCase {
    const char* Name;
    // Y grows downwards and the corner is the bottom left one, so the square spans DX 0 to 30 and
    // DY -30 to 0.
    int DX, DY; // from the player's corner
    TColor Colour;
    bool Hit;
};

class TGameCollisionTest : public TGameTest, public testing::WithParamInterface<TProbeCase> {};

// A single pixel is changed for each case. With the player at 100, 300 the outline runs along x
// 100 and 130 and y 270 and 300; a pixel on it counts, while one just inside or just outside does
// not.
TEST_P(TGameCollisionTest, OnlyTheOutlineFeelsWhatIsNotRoad) {
    const TProbeCase Case = GetParam();
    THra& Game = NewGame(1);
    Game.Hrac->MoveXY(100, 300);
    TestSurface().Canvas().Draw(0, 0, *Game.Draha);
    // Confirms that the scene starts free of collisions, so a hit below can only come from the one
    // pixel set next.
    ASSERT_FALSE(Game.Kolizia());
    TestSurface().Canvas().SetPixel(100 + Case.DX, 300 + Case.DY, Case.Colour);
    EXPECT_EQ(Game.Kolizia(), Case.Hit) << Case.DX << "," << Case.DY;
}

INSTANTIATE_TEST_SUITE_P(Points, TGameCollisionTest,
                         testing::Values(TProbeCase{"BottomLeftCorner", 0, 0, clRed, true},
                                         TProbeCase{"BottomRightCorner", 30, 0, clRed, true},
                                         TProbeCase{"TopLeftCorner", 0, -30, clRed, true},
                                         TProbeCase{"TopRightCorner", 30, -30, clRed, true},
                                         TProbeCase{"BottomEdge", 15, 0, clRed, true},
                                         TProbeCase{"BottomEdgeBlack", 1, 0, clBlack, true},
                                         TProbeCase{"LeftEdge", 0, -15, clRed, true},
                                         TProbeCase{"LeftEdgeWhite", 0, -29, clWhite, true},
                                         TProbeCase{"RightEdge", 30, -15, clRed, true},
                                         TProbeCase{"RightEdgeYellow", 30, -1, clYellow, true},
                                         TProbeCase{"TopEdge", 15, -30, clRed, true},
                                         TProbeCase{"TopEdgeNearlySilver", 29, -30, 0xC0C0C1, true},
                                         TProbeCase{"InsideBottomLeft", 1, -1, clRed, false},
                                         TProbeCase{"InsideMiddle", 15, -15, clBlack, false},
                                         TProbeCase{"InsideTopRight", 29, -29, clRed, false},
                                         TProbeCase{"InsideBottomRight", 29, -1, clRed, false},
                                         TProbeCase{"LeftOfTheCorner", -1, 0, clRed, false},
                                         TProbeCase{"BelowTheCorner", 0, 1, clRed, false},
                                         TProbeCase{"RightOfTheBottomEdge", 31, 0, clRed, false},
                                         TProbeCase{"LeftOfTheLeftEdge", -1, -15, clRed, false},
                                         TProbeCase{"RightOfTheRightEdge", 31, -15, clRed, false},
                                         TProbeCase{"BelowTheBottomEdge", 15, 1, clRed, false},
                                         TProbeCase{"AboveTheTopEdge", 15, -31, clRed, false},
                                         TProbeCase{"BeyondTheTopRightCorner", 31, -31, clRed,
                                                    false}),
                         TCaseName{});

struct TEndCase {
    const char* Name;
    int Result;
    const char* Text;
};

class TGameEndTest : public TGameTest, public testing::WithParamInterface<TEndCase> {};

// Only the result 1 wins; 0, 7 and -1 all give the losing text.
TEST_P(TGameEndTest, StopsTheTimerBeforeTellingTheResult) {
    const TEndCase Case = GetParam();
    THra& Game = NewGame(0);
    Game.Koniec(Case.Result);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, Case.Text);
    EXPECT_EQ(Messages[0].Caption, "Koniec hry");
    // This value was captured inside the message handler, so it proves the order: the timer was
    // already off when the box came up. Checking the timer afterwards could not tell that.
    EXPECT_FALSE(Messages[0].TimerEnabled);
    EXPECT_FALSE(Timer.Enabled());
}

INSTANTIATE_TEST_SUITE_P(Results, TGameEndTest,
                         testing::Values(TEndCase{"Won", 1, WonText}, TEndCase{"Lost", 0, LostText},
                                         TEndCase{"OtherNumber", 7, LostText},
                                         TEndCase{"Negative", -1, LostText}),
                         TCaseName{});

TEST_F(TGameTest, CollisionStillFinishesTheTick) {
    THra& Game = NewGame(0);
    // Each step is 5 pixels: 600 - 96 * 5 = 120, which puts the square at y 90 to 120, inside the
    // lowest part of lane 0.
    for (int I = 0; I < 96; ++I) {
        Game.Smer("hore");
    }
    ASSERT_EQ(Game.Hrac->FY, 120); // across lane 0
    // After its step this car covers x 200 ... 280, the square 235 ... 265.
    PutCar(0, 195, 5);
    // Goes to 503 in the same tick as the collision, so it disappears only if the tick carries on
    // to its clean-up after the message.
    TAuto* Leaving = &PutCar(2, 498, 5);

    Game.Tik();

    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, LostText);
    EXPECT_FALSE(Messages[0].TimerEnabled);
    EXPECT_FALSE(Timer.Enabled());
    // The player is drawn over the car, and the leaving car is gone.
    const TCanvas& Canvas = TestSurface().Canvas();
    // These points lie on the left and top outline and in the middle of the square, where the car
    // also passes; black and yellow there mean the player was painted last.
    EXPECT_EQ(Canvas.Pixel(235, 105), clBlack);
    EXPECT_EQ(Canvas.Pixel(250, 90), clBlack);
    EXPECT_EQ(Canvas.Pixel(250, 105), clYellow);
    EXPECT_TRUE(Remaining(Game, 2, {Leaving}).empty());
}

struct TGoalCase {
    const char* Name;
    int Steps;
    bool Won;
};

class TGameGoalTest : public TGameTest, public testing::WithParamInterface<TGoalCase> {};

// The goal is at y 30: 114 steps of 5 lead from 600 to 30, while 113 stop at 35, one step short.
TEST_P(TGameGoalTest, TopIsReachedAfterExactlyItsSteps) {
    const TGoalCase Case = GetParam();
    THra& Game = NewGame(1);
    for (int I = 0; I < Case.Steps; ++I) {
        Game.Smer("hore");
    }
    Game.Tik();
    ASSERT_EQ(Messages.size(), Case.Won ? 1u : 0u);
    EXPECT_EQ(Timer.Enabled(), !Case.Won);
    for (const TShownMessage& Message : Messages) {
        EXPECT_EQ(Message.Text, WonText);
        EXPECT_FALSE(Message.TimerEnabled);
    }
    // Only asking again tells it again.
    Game.Ciel();
    // Ciel keeps no memory of having reported the win, so a direct call adds a second message;
    // short of the goal it adds none.
    EXPECT_EQ(Messages.size(), Case.Won ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, TGameGoalTest,
                         testing::Values(TGoalCase{"OneShort", 113, false},
                                         TGoalCase{"Reached", 114, true}),
                         TCaseName{});

struct TSmerCase {
    const char* Name;
    const char* Word;
    int DX, DY;
};

class TGameSmerTest : public TGameTest, public testing::WithParamInterface<TSmerCase> {};

// Ten steps up bring the player to y 550, leaving room to move in all four directions. The words
// are compared exactly, so "Hore" does not move it.
TEST_P(TGameSmerTest, MovesOnlyForADirectionButAlwaysDraws) {
    const TSmerCase Case = GetParam();
    THra& Game = NewGame(0);
    for (int I = 0; I < 10; ++I) {
        Game.Smer("hore");
    }
    // Wipes the picture, so the player's colours found below can only come from the call being
    // tested, even when the word moves nothing.
    CS(clSilver);
    Game.Smer(Case.Word);
    const int X = 235 + Case.DX, Y = 550 + Case.DY;
    EXPECT_EQ(Game.Hrac->FX, X);
    EXPECT_EQ(Game.Hrac->FY, Y);
    const TCanvas& Canvas = TestSurface().Canvas();
    EXPECT_EQ(Canvas.Pixel(X + 15, Y - 15), clYellow);
    EXPECT_EQ(Canvas.Pixel(X, Y - 15), clBlack);
    EXPECT_EQ(Canvas.Pixel(X + 15, Y - 30), clBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Words, TGameSmerTest,
    testing::Values(TSmerCase{"English", "up", 0, 0}, TSmerCase{"Empty", "", 0, 0},
                    TSmerCase{"Capital", "Hore", 0, 0}, TSmerCase{"Up", "hore", 0, -5},
                    TSmerCase{"Down", "dole", 0, 5}, TSmerCase{"Left", "vlavo", -5, 0},
                    TSmerCase{"Right", "vpravo", 5, 0}),
    TCaseName{});

TEST_F(TGameTest, UkonciReleasesCarsPlayerAndRoad) {
    THra& Game = NewGame(2);
    for (int Lane = 0; Lane < PocetPruhov; ++Lane) {
        PutCar(Lane, 300, 5);
        PutCar(Lane, 200, 5);
        // The cars at 300 and 200 are past the entry edge in both kinds of lane, so each lane
        // accepts a third.
        Game.PridajAuto(Lane);
        ASSERT_EQ(Game.PoleAut[Lane]->Count(), 3);
    }
    // TearDown calls Ukonci again on this same game, so ending a game twice has to work, with the
    // player and the road already gone.
    Game.Ukonci();
    EXPECT_EQ(Game.Hrac, nullptr);
    EXPECT_EQ(Game.Draha, nullptr);
    // The lanes themselves remain and can still be asked for their count; only their cars are
    // released.
    for (const auto& Lane : Game.PoleAut) {
        EXPECT_EQ(Lane->Count(), 0);
    }
}

} // namespace
