#pragma once

#include "Raster.h"

// The same primitives as Raster.h, each pixel worked out the plain way.
namespace Reference {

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
