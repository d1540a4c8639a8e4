#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The saved game as bytes: headerless, little-endian, no gaps. Difficulty
// (int32), player x and y (float64), then per lane the car count (int32) and
// that many records of colour, x and speed (int32 each). The number of lane
// blocks follows from the difficulty.

struct TSavedCar {
    std::int32_t F = 0;
    std::int32_t SurX = 0;
    std::int32_t Rychlost = 0;

    friend bool operator==(const TSavedCar&, const TSavedCar&) = default;
};

struct TSavedGame {
    std::int32_t Obtiaznost = 0;
    double X = 0;
    double Y = 0;
    std::vector<std::vector<TSavedCar>> Lanes;

    friend bool operator==(const TSavedGame&, const TSavedGame&) = default;
};

// What a saved game must fit: the picture it is loaded into and the lane
// count in force, which a difficulty of -1 keeps.
struct TSavedGameBounds {
    int Width = 0;
    int Height = 0;
    int LaneCount = 0;
};

// Why a saved game was refused: where, and what is wrong.
class ESavedGameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> EncodeSavedGame(const TSavedGame& Game);

// Reads and checks the whole file; raises ESavedGameError for a file that
// ends early or holds a value the game never produces. Bytes after the last
// lane block are ignored. A count of 0 or less is an empty lane.
TSavedGame DecodeSavedGame(std::span<const std::uint8_t> Bytes, const TSavedGameBounds& Bounds);
