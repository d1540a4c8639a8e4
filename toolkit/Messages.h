#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Every text the program words itself about a failure, in Slovak. Each one
// names the file and the cause; the wording lives here and nowhere else.

// Why a file could not be read or written.
enum class TFileCause { Missing, NoPermission, Folder, DiskFull, ReadOnlyDisk, NotABitmap, Other };

// The cause behind an operating-system error number.
TFileCause FileCauseOf(int ErrorNumber);

// A file could not be read; ErrorNumber is shown for TFileCause::Other only.
std::string CannotReadText(const std::string& File, TFileCause Cause, int ErrorNumber = 0);
// The game could not be saved; the file saved before stays as it was.
std::string CannotSaveText(const std::string& File, TFileCause Cause, int ErrorNumber = 0);
// Only part of a save could be written.
std::string ShortSaveText(const std::string& File, TFileCause Cause, int ErrorNumber,
                          std::int64_t Written, std::int64_t Size);
// A saved game that was refused, with the reason formed by one of the texts below.
std::string RefusedSaveText(const std::string& File, const std::string& Reason);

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
