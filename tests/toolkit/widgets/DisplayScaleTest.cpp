#include "DisplayScale.h"

#include "NamedCases.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TScaleCase {
    const char* Name;
    qreal ScreenScale;
    QSize Available;
    int Expected;
};

class TDisplayScaleTest : public testing::TestWithParam<TScaleCase> {};

// The game window's client area, the largest window.
const QSize Game(502, 600);

TEST_P(TDisplayScaleTest, TheLargestWholeScaleAtWhichTheWindowFits) {
    const TScaleCase& Case = GetParam();
    EXPECT_EQ(WholeScale(Case.ScreenScale, Case.Available, Game), Case.Expected);
}

// Available areas are screens less a taskbar 40 pixels high at 100 %. At a
// screen scale of 2 the frame takes 32 x 80 pixels: the game window needs
// 1036 x 1280.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDisplayScaleTest,
    testing::Values(TScaleCase{"Unscaled", 1.0, {1366, 728}, 1},
                    TScaleCase{"AQuarterRoundsDown", 1.25, {1366, 718}, 1},
                    TScaleCase{"AHalfRoundsDown", 1.5, {1920, 1020}, 1},
                    TScaleCase{"ThreeQuartersRoundDown", 1.75, {2560, 1370}, 1},
                    TScaleCase{"TwiceOnALargeScreen", 2.0, {2560, 1360}, 2},
                    TScaleCase{"TwiceIsTooHigh", 2.0, {1920, 1000}, 1},
                    TScaleCase{"TwiceJustFits", 2.0, {1036, 1280}, 2},
                    TScaleCase{"TwiceIsOnePixelTooHigh", 2.0, {1036, 1279}, 1},
                    TScaleCase{"TwiceIsOnePixelTooWide", 2.0, {1035, 1280}, 1},
                    TScaleCase{"ThreeTimesFallsToTwice", 3.0, {3840, 1320}, 2},
                    TScaleCase{"NothingFitsStaysUnscaled", 2.0, {800, 500}, 1}),
    TCaseName{});

} // namespace
