#pragma once

#include <cstdint>
#include <functional>

class QImage;

// A whole game at one difficulty with fixed seeds: the cars come as the
// game's own random numbers decide, and the player steps in random
// directions, so that it meets cars and sometimes reaches the top.
struct TGameRun {
    int Difficulty = 0;
    std::uint32_t Seed = 0;
    int Ticks = 0;
};

// Plays the run on the process's surface and hands over the picture after
// every tick and every step of the player; stops early when OnFrame says so.
void PlayGame(const TGameRun& Run,
              const std::function<bool(int Frame, const QImage& Picture)>& OnFrame);

// A fingerprint of one picture's pixels.
std::uint64_t FrameHash(const QImage& Picture);
