#pragma once

#include "Colors.h"
#include "Raster.h"

// The same primitives as Raster.h, each pixel worked out the plain way.
namespace Reference {

// Colours as the format defines them: a colour value is blue × 65536 +
// green × 256 + red, a picture's pixel is what qRgb makes of the three.
std::uint32_t ToRgb(TColor Color);
TColor FromRgb(std::uint32_t Rgb);
void FillRectPixels(const TPixels& P, TRect Rect, std::uint32_t Rgb);
void LinePixels(const TPixels& P, TCoord X1, TCoord Y1, TCoord X2, TCoord Y2, int Width,
                std::uint32_t Rgb);
void EllipsePixels(const TPixels& P, TBounds Rect, bool HasFill, std::uint32_t Fill,
                   std::uint32_t Outline);
void FloodFillPixels(const TPixels& P, TCoord X, TCoord Y, std::uint32_t Target,
                     std::uint32_t Replacement);

} // namespace Reference
