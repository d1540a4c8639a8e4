#pragma once

#include "Geometry.h"

#include <cstdint>

// Pixel-exact painting on a 32-bit picture (0xffRRGGBB per pixel). Every
// routine clips to the picture, so any coordinates are safe.
struct TPixels {
    std::uint32_t* Bits;
    int Width;
    int Height;
    int Stride; // pixels per row

    bool Contains(TCoord X, TCoord Y) const { return X >= 0 && Y >= 0 && X < Width && Y < Height; }
    std::uint32_t& At(TCoord X, TCoord Y) const { return Bits[Y * Stride + X]; }
};

// Whole-pixel bounds of any size, far beyond what TCoord holds.
struct TBounds {
    long double Left = 0;
    long double Top = 0;
    long double Right = 0;
    long double Bottom = 0;
};

void FillRectPixels(const TPixels& P, TRect Rect, std::uint32_t Rgb);
// A line with both end points drawn; a pen wider than 1 is a square stamp
// moved along the line, so wide lines have no gaps. Any width and any ends
// are drawn as they are; only the visible part costs time.
void LinePixels(const TPixels& P, TCoord X1, TCoord Y1, TCoord X2, TCoord Y2, int Width,
                std::uint32_t Rgb);
// The ellipse inscribed in the rectangle: the pixels whose centres lie in it.
// The interior takes Fill (unless HasFill is false), the border pixels Outline.
void EllipsePixels(const TPixels& P, TBounds Rect, bool HasFill, std::uint32_t Fill,
                   std::uint32_t Outline);
// Span fill, 4-connected, iterative: memory grows with the number of spans,
// never with the depth of a recursion. Returns a rectangle holding every
// pixel it filled (empty when it filled none).
TRect FloodFillPixels(const TPixels& P, TCoord X, TCoord Y, std::uint32_t Target,
                      std::uint32_t Replacement);
