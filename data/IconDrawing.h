// The program's icon: a yellow square with a black outline waiting at the
// edge of a road that a red car drives along. make_icon writes it to files;
// the program draws it for its windows itself, which is quicker at start-up
// than decoding those files.
//
// The icon is drawn on a 16 x 16 grid from rectangles only, and every edge is
// rounded to a whole pixel at every size, so it stays sharp at 16 pixels and
// at every size in between.
#pragma once

#include <QImage>
#include <array>

namespace IconDrawing {

inline constexpr int Grid = 16;
// The sizes a desktop asks a window's icon in.
inline constexpr std::array Sizes{16, 22, 24, 32, 48, 64, 128, 256};

struct TBlock {
    int X, Y, Width, Height;
    QRgb Colour;
};

inline constexpr QRgb Verge = 0xFF3C9A3C;
inline constexpr QRgb Asphalt = 0xFF8C8C8C;
inline constexpr QRgb Marking = 0xFFFFFFFF;
inline constexpr QRgb CarBody = 0xFFD32F2F;
inline constexpr QRgb CarWindow = 0xFFBFE3FF;
inline constexpr QRgb Tyre = 0xFF202020;
inline constexpr QRgb Outline = 0xFF000000;
inline constexpr QRgb Player = 0xFFFFFF00;

// Painted in order, later blocks over earlier ones.
inline constexpr std::array Blocks{
    TBlock{0, 0, 16, 16, Verge},   TBlock{0, 1, 16, 14, Asphalt}, TBlock{0, 8, 3, 1, Marking},
    TBlock{6, 8, 4, 1, Marking},   TBlock{13, 8, 3, 1, Marking},  TBlock{5, 2, 6, 2, CarBody},
    TBlock{6, 3, 4, 1, CarWindow}, TBlock{2, 4, 12, 2, CarBody},  TBlock{4, 6, 2, 1, Tyre},
    TBlock{10, 6, 2, 1, Tyre},     TBlock{5, 9, 6, 6, Outline},   TBlock{6, 10, 4, 4, Player},
};

// The icon at Size x Size pixels.
QImage Picture(int Size);

} // namespace IconDrawing
