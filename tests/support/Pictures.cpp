#include "Pictures.h"

#include <QImage>

namespace {

std::string SizeOf(const QImage& Picture) {
    return std::to_string(Picture.width()) + " x " + std::to_string(Picture.height());
}

} // namespace

std::string FirstDifference(const QImage& Got, const QImage& Expected) {
    if (Got.size() != Expected.size()) {
        return "a picture of " + SizeOf(Got) + " instead of " + SizeOf(Expected);
    }
    for (int Y = 0; Y < Expected.height(); ++Y) {
        for (int X = 0; X < Expected.width(); ++X) {
            if (Got.pixel(X, Y) != Expected.pixel(X, Y)) {
                return "first difference at (" + std::to_string(X) + ", " + std::to_string(Y) + ")";
            }
        }
    }
    return {};
}
