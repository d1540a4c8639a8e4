/*
 * Checks the range that Random(N) draws from for positive, zero and negative N, at the extremes of
 * int, and that a seed fixes the sequence. Each test seeds the generator first, so its outcome
 * does not depend on the order of tests.
 */
#include "Random.h"

#include <gtest/gtest.h>
#include <map>

namespace {

TEST(TRandom, BoundsFollowTheSignRule) {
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
        // With both ends right, the count proves there are no gaps: N = -5 must show -4 to -1,
        // four values.
        EXPECT_EQ(static_cast<int>(Seen.size()), Case.High - Case.Low + 1) << "N = " << Case.N;
    }
}

TEST(TRandom, ExtremeBoundsStayInRange) {
    SetRandSeed(1);
    for (int I = 0; I < 1000; ++I) {
        const int Low = Random(INT32_MIN);
        EXPECT_LE(Low, 0);
        EXPECT_GE(Low, INT32_MIN + 1);
        EXPECT_GE(Random(INT32_MAX), 0);
    }
}

TEST(TRandom, FixedSeedRepeatsTheSequence) {
    SetRandSeed(42);
    // The declarators are evaluated left to right, so First is the earlier draw.
    const int First = Random(1000000), Second = Random(1000000);
    SetRandSeed(42);
    EXPECT_EQ(Random(1000000), First);
    EXPECT_EQ(Random(1000000), Second);
}

} // namespace
