#include "Random.h"

#include <gtest/gtest.h>
#include <map>

namespace {

TEST(TRandomTest, BoundsFollowTheSignRule) {
    SetRandSeed(7);
    // For N < 0 the top value 0 comes only from a raw draw of exactly 0
    // (odds 1 in 2^32), so a sample shows N+1 ... -1.
    struct TCase {
        int N, Low, High;
    };
    for (const TCase& Case : {TCase{1, 0, 0}, TCase{0, 0, 0}, TCase{-1, 0, 0}, TCase{20, 0, 19},
                              TCase{-5, -4, -1}, TCase{-2, -1, -1}, TCase{3, 0, 2}}) {
        std::map<int, int> Seen;
        for (int I = 0; I < 4000; ++I) {
            ++Seen[Random(Case.N)];
        }
        EXPECT_EQ(Seen.begin()->first, Case.Low) << "N = " << Case.N;
        EXPECT_EQ(Seen.rbegin()->first, Case.High) << "N = " << Case.N;
        EXPECT_EQ(static_cast<int>(Seen.size()), Case.High - Case.Low + 1) << "N = " << Case.N;
    }
}

TEST(TRandomTest, ExtremeBoundsStayInRange) {
    SetRandSeed(1);
    for (int I = 0; I < 1000; ++I) {
        const int Low = Random(INT32_MIN);
        EXPECT_LE(Low, 0);
        EXPECT_GE(Low, INT32_MIN + 1);
        EXPECT_GE(Random(INT32_MAX), 0);
    }
}

// One raw draw U is scaled by the bound, not reduced modulo it: the same draw
// gives floor(U * N) for N, floor(U * 2N) in {2A, 2A + 1} for 2N, and
// floor(-U * N) = -A - 1 for the negative bound -N-1 (U * N is never whole
// for these bounds unless U is 0).
TEST(TRandomTest, OneDrawIsScaledByTheBound) {
    for (const int N : {1, 3, 20, 1000, 123456789}) {
        for (std::uint32_t Seed = 1; Seed <= 200; ++Seed) {
            SetRandSeed(Seed);
            const int A = Random(N);
            SetRandSeed(Seed);
            const int Doubled = Random(2 * N);
            SetRandSeed(Seed);
            const int Negative = Random(-N - 1);
            ASSERT_TRUE(Doubled == 2 * A || Doubled == 2 * A + 1)
                << "N = " << N << ", seed " << Seed << ": " << A << " then " << Doubled;
            ASSERT_EQ(Negative, -A - 1) << "N = " << N << ", seed " << Seed;
        }
    }
}

} // namespace
