// Whole games drawn by the program against the same games drawn by the
// reference rasteriser in another process, frame by frame.
#include "GameFrames.h"
#include "NamedCases.h"
#include "Pictures.h"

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

// Where Picture differs from the reference's picture of the same frame,
// which comes as raw rows of the same format.
std::string DifferenceFromTheReference(const TGameRun& Run, int Frame, const QImage& Picture) {
    const TPipe Pipe = ReferenceFrames(Run, Frame);
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Picture.width()) * Picture.height());
    if (std::fread(Pixels.data(), sizeof(std::uint32_t), Pixels.size(), Pipe.get()) !=
        Pixels.size()) {
        return "the reference drew no such frame";
    }
    const QImage Reference(reinterpret_cast<const uchar*>(Pixels.data()), Picture.width(),
                           Picture.height(), Picture.width() * sizeof(std::uint32_t),
                           Picture.format());
    const std::string Difference = FirstDifference(Picture, Reference);
    return Difference.empty() ? "the frames differ nowhere, yet their fingerprints do" : Difference;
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
            ADD_FAILURE() << "frame " << Frame << ": "
                          << DifferenceFromTheReference(Run, Frame, Picture);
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
