#pragma once

// Surface coordinates are whole pixels; they are 64-bit so that a line from
// far outside the picture still covers its visible part correctly.
using TCoord = long long;

// Left and top are inside the rectangle, right and bottom are not.
struct TRect {
    TCoord Left = 0;
    TCoord Top = 0;
    TCoord Right = 0;
    TCoord Bottom = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};
