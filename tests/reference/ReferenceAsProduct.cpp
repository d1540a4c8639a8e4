// Puts the reference rasteriser in the place of the program's own, so that
// the whole game can be drawn by it.
#include "ReferenceRaster.h"

void FillRectPixels(const TPixels& P, TRect Rect, std::uint32_t Rgb) {
    Reference::FillRectPixels(P, Rect, Rgb);
}

void LinePixels(const TPixels& P, TCoord X1, TCoord Y1, TCoord X2, TCoord Y2, int Width,
                std::uint32_t Rgb) {
    Reference::LinePixels(P, X1, Y1, X2, Y2, Width, Rgb);
}

void EllipsePixels(const TPixels& P, TBounds Rect, bool HasFill, std::uint32_t Fill,
                   std::uint32_t Outline) {
    Reference::EllipsePixels(P, Rect, HasFill, Fill, Outline);
}

TRect FloodFillPixels(const TPixels& P, TCoord X, TCoord Y, std::uint32_t Target,
                      std::uint32_t Replacement) {
    Reference::FloodFillPixels(P, X, Y, Target, Replacement);
    return {0, 0, P.Width, P.Height}; // anything may have changed
}
