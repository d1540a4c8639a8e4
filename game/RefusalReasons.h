#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Why a saved game was refused, in Slovak, as the end of the sentence that
// says it cannot be loaded.

// A place in a saved game; lanes and cars count from 0, the top lane first.
enum class TSavedItem { Difficulty, PlayerX, PlayerY, CarCount, CarColour, CarPosition, CarSpeed };
struct TSavedPlace {
    TSavedItem Item;
    int Lane = 0;
    int Car = 0;
};

// The file ends inside the value at that place.
std::string EndsEarlyText(std::size_t FileSize, const TSavedPlace& Place);
// A whole number outside its range Low ... High.
std::string OutsideRangeText(const TSavedPlace& Place, std::int64_t Value, std::int64_t Low,
                             std::int64_t High);
// The player's position lies outside the picture of Width x Height.
std::string PlayerOutsideText(double X, double Y, int Width, int Height);
// A lane claims more cars than the rest of the file can hold.
std::string TooManyCarsText(int Lane, std::int64_t Count, std::size_t BytesLeft,
                            std::size_t BytesPerCar);
