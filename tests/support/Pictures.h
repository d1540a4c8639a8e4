#pragma once

#include <string>

class QImage;
class QRegion;

// Empty when the two pictures have the same size and pixels; otherwise what
// differs: the sizes, or the first pixel that differs, row by row, with both
// colours.
std::string FirstDifference(const QImage& Got, const QImage& Expected);

// Every pixel where two pictures of the same size differ.
QRegion ChangedPixels(const QImage& Before, const QImage& Now);

// The first pixel of a region, row by row, as "(x, y)"; empty for an empty
// region.
std::string FirstPixelOf(const QRegion& Region);
