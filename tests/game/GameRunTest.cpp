#include "GameFixture.h"
#include "NamedCases.h"

#include <set>

namespace {

// Plays whole games with a fixed seed and checks what must hold on every
// tick: cars enter and leave, and no car ever catches up with the car ahead.
struct TRunCase {
    const char* Name;
    int Difficulty;
};

class TGameRunTest : public TGameTest, public testing::WithParamInterface<TRunCase> {};

TEST_P(TGameRunTest, LanesStayOrderedForThousandsOfTicks) {
    const int Difficulty = GetParam().Difficulty;
    THra& Game = NewGame(Difficulty);
    // The player stays on its start row, where no car drives.
    int Entered = 0, Left = 0;
    std::set<TAuto*> Known;
    for (int Tick = 0; Tick < 20000; ++Tick) {
        Game.Tik();
        ASSERT_TRUE(Timer.Enabled()) << "the game ended at tick " << Tick;
        std::set<TAuto*> Now;
        for (int I = 0; I < PocetPruhov; ++I) {
            const TLane& Lane = *Game.PoleAut[I];
            for (int J = 0; J < Lane.Count(); ++J) {
                TAuto& Car = Game.Auto(I, J);
                ASSERT_EQ(Car.CisloPruhu, I);
                ASSERT_FALSE(Car.Mimo());
                Now.insert(&Car);
                if (J > 0) {
                    const TAuto& Ahead = Game.Auto(I, J - 1);
                    const int Gap = I % 2 == 0 ? Ahead.SurX - Car.SurX : Car.SurX - Ahead.SurX;
                    ASSERT_GE(Gap, SirkaA) << "lane " << I << " tick " << Tick;
                }
            }
        }
        for (TAuto* Car : Now) {
            Entered += !Known.count(Car);
        }
        for (TAuto* Car : Known) {
            Left += !Now.count(Car);
        }
        Known = std::move(Now);
    }
    EXPECT_GT(Entered, 100);
    EXPECT_GT(Left, 100);
    EXPECT_TRUE(Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, TGameRunTest,
                         testing::Values(TRunCase{"BelowEasy", -1}, TRunCase{"Easy", 0},
                                         TRunCase{"Medium", 1}, TRunCase{"Hard", 2}),
                         TCaseName{});

} // namespace
