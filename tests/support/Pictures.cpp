/*
 * Turns picture comparisons into short texts and regions that a failing test can print. Sizes are
 * compared before pixels, because the pixel loops index both pictures with one set of bounds.
 */
#include "Pictures.h"

#include <QImage>
#include <QRegion>
#include <cstdio>

namespace {

std::string SizeOf(const QImage& Picture) {
    return std::to_string(Picture.width()) + " x " + std::to_string(Picture.height());
}

std::string Point(int X, int Y) {
    return "(" + std::to_string(X) + ", " + std::to_string(Y) + ")";
}

// Eight hex digits, alpha first, and the closing null fill the nine characters: opaque red gives
// FFFF0000.
std::string Colour(QRgb Pixel) {
    char Text[9];
    std::snprintf(Text, sizeof Text, "%08X", Pixel);
    return Text;
}

} // namespace

std::string FirstDifference(const QImage& Got, const QImage& Expected) {
    if (Got.size() != Expected.size()) {
        return "a picture of " + SizeOf(Got) + " instead of " + SizeOf(Expected);
    }
    // Equal pictures of one format are the common case, and compared fast.
    if (Got == Expected) {
        return {};
    }
    for (int Y = 0; Y < Expected.height(); ++Y) {
        for (int X = 0; X < Expected.width(); ++X) {
            if (Got.pixel(X, Y) != Expected.pixel(X, Y)) {
                return "first difference at " + Point(X, Y) + ": " + Colour(Got.pixel(X, Y)) +
                       " instead of " + Colour(Expected.pixel(X, Y));
            }
        }
    }
    // Reached when the pictures compare unequal as a whole, for instance in format, yet pixel()
    // gives the same colours everywhere.
    return {};
}

// Added run by run, row by row: a region grows at its end cheaply.
QRegion ChangedPixels(const QImage& Before, const QImage& Now) {
    QRegion Changed;
    for (int Y = 0; Y < Now.height(); ++Y) {
        for (int X = 0; X < Now.width();) {
            if (Before.pixel(X, Y) == Now.pixel(X, Y)) {
                ++X;
                continue;
            }
            const int Start = X;
            while (X < Now.width() && Before.pixel(X, Y) != Now.pixel(X, Y)) {
                ++X;
            }
            // X is already one past the run: changes at 2, 3 and 4 leave Start 2 and X 5, so the
            // width is 3.
            Changed += QRect(Start, Y, X - Start, 1);
        }
    }
    return Changed;
}

std::string FirstPixelOf(const QRegion& Region) {
    if (Region.isEmpty()) {
        return {};
    }
    // A region keeps its rectangles sorted by top, then left, so the first one's corner is the
    // first pixel.
    const QRect First = *Region.begin();
    return Point(First.x(), First.y());
}
