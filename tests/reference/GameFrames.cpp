#include "GameFrames.h"

#include "Application.h"
#include "Controls.h"
#include "Random.h"
#include "Surface.h"
#include "THra.h"
#include "Timer.h"

#include <QImage>
#include <random>
#include <string>

namespace {

const std::string RoadPicturePath = KRELVINA_DATA_DIR "/draha.bmp";

// The player steps once in this many ticks.
constexpr int TicksPerStep = 3;

} // namespace

void PlayGame(const TGameRun& Run,
              const std::function<bool(int Frame, const QImage& Picture)>& OnFrame) {
    // The end of the game would wait for a person to close its message box.
    Application.OnMessageBox = [](const std::string&, const std::string&, int) { return 1; };
    SetRandSeed(Run.Seed);
    std::mt19937 Steps(Run.Seed);
    // Mostly upwards, so that the player crosses the lanes.
    static const char* const Directions[] = {"hore", "hore", "hore", "dole", "vlavo", "vpravo"};
    TTimer Timer(20);
    THra Hra(&TestSurface(), RoadPicturePath, Run.Difficulty, &Timer);
    int Frame = 0;
    bool More = OnFrame(Frame++, TestSurface().Picture());
    for (int Tick = 0; More && Tick < Run.Ticks; ++Tick) {
        Hra.Tik();
        More = OnFrame(Frame++, TestSurface().Picture());
        if (More && Tick % TicksPerStep == 0) {
            Hra.Smer(Directions[Steps() % std::size(Directions)]);
            More = OnFrame(Frame++, TestSurface().Picture());
        }
    }
    Hra.Ukonci();
    Application.OnMessageBox = nullptr;
}

std::uint64_t FrameHash(const QImage& Picture) {
    constexpr std::uint64_t Prime = 1099511628211ull;
    const int Width = Picture.width(), Height = Picture.height();
    // Two independent lanes, so that the multiplications overlap.
    std::uint64_t Even = 1, Odd = 2;
    for (int Y = 0; Y < Height; ++Y) {
        const auto* Row = reinterpret_cast<const std::uint32_t*>(Picture.constScanLine(Y));
        int X = 0;
        for (; X + 1 < Width; X += 2) {
            Even = (Even ^ Row[X]) * Prime;
            Odd = (Odd ^ Row[X + 1]) * Prime;
        }
        if (X < Width) {
            Even = (Even ^ Row[X]) * Prime;
        }
    }
    return Even ^ Odd * 3;
}
