#pragma once

#include <string>

class QImage;

// Empty when the two pictures have the same size and pixels; otherwise what
// differs: the sizes, or the first pixel that differs, row by row.
std::string FirstDifference(const QImage& Got, const QImage& Expected);
