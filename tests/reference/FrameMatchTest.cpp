// Whole games drawn by the program against the same games drawn by the
// reference rasteriser in another process, frame by frame.
#include "GameFrames.h"
#include "NamedCases.h"

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRunCase {
    const char* Name;
    TGameRun Run;
};

using TPipe = std::unique_ptr<FILE, int (*)(FILE*)>;

TPipe ReferenceFrames(const TGameRun& Run, int Frame = -1) {
    std::ostringstream Command;
    Command << REFERENCE_FRAMES << " " << Run.Difficulty << " " << Run.Seed << " " << Run.Ticks;
    if (Frame >= 0) {
        Command << " " << Frame;
    }
    // The frames are raw bytes: Windows would read them as text.
#ifdef _WIN32
    return {_popen(Command.str().c_str(), "rb"), _pclose};
#else
    return {popen(Command.str().c_str(), "r"), pclose};
#endif
}

// Where Picture differs from the reference's picture of the same frame.
std::string FirstDifference(const TGameRun& Run, int Frame, const QImage& Picture) {
    const TPipe Pipe = ReferenceFrames(Run, Frame);
    std::vector<std::uint32_t> Row(Picture.width());
    for (int Y = 0; Y < Picture.height(); ++Y) {
        if (std::fread(Row.data(), sizeof(std::uint32_t), Row.size(), Pipe.get()) != Row.size()) {
            return "the reference drew no such frame";
        }
        const auto* Own = reinterpret_cast<const std::uint32_t*>(Picture.constScanLine(Y));
        for (int X = 0; X < Picture.width(); ++X) {
            if (Own[X] != Row[X]) {
                std::ostringstream Text;
                Text << "first differing pixel (" << X << ", " << Y << "): " << std::hex << Own[X]
                     << " where the reference has " << Row[X];
                return Text.str();
            }
        }
    }
    return "the frames differ nowhere, yet their fingerprints do";
}

class TFrameMatchTest : public testing::TestWithParam<TRunCase> {};

TEST_P(TFrameMatchTest, EveryFrameAsTheReference) {
    const TGameRun& Run = GetParam().Run;
    TPipe Hashes = ReferenceFrames(Run);
    ASSERT_NE(Hashes, nullptr);
    int Compared = 0;
    PlayGame(Run, [&](int Frame, const QImage& Picture) {
        unsigned long long Expected = 0;
        if (std::fscanf(Hashes.get(), "%llu", &Expected) != 1) {
            ADD_FAILURE() << "the reference ended before frame " << Frame;
            return false;
        }
        if (FrameHash(Picture) != Expected) {
            ADD_FAILURE() << "frame " << Frame << ": " << FirstDifference(Run, Frame, Picture);
            return false;
        }
        ++Compared;
        return true;
    });
    // Every tick gives a frame, and so does every step of the player.
    if (!HasFailure()) {
        EXPECT_GT(Compared, Run.Ticks);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, TFrameMatchTest,
                         testing::Values(TRunCase{"Easy", {0, 7, 2000}},
                                         TRunCase{"Medium", {1, 11, 2000}},
                                         TRunCase{"Hard", {2, 13, 2000}}),
                         [](const testing::TestParamInfo<TRunCase>& Info) {
                             return Info.param.Name;
                         });

} // namespace
