#include "DisplayScale.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Room around a window's client area for its title bar and borders, in
// unscaled pixels: Windows draws about 31 and 8, and a window that just
// fits should not end a few pixels short.
constexpr QSize FrameAllowance{16, 40};

bool UserChoseScale() {
    for (const char* Name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
        if (qEnvironmentVariableIsSet(Name)) {
            return true;
        }
    }
    return false;
}

// The largest whole scale, not above the screen's own, at which the window
// with its frame fits the available area; 1 when none does.
int FittingScale(const QScreen& Screen, QSize Window) {
    const qreal Ratio = Screen.devicePixelRatio();
    const QSize Available = Screen.availableGeometry().size() * Ratio;
    const QSize Framed = Window + FrameAllowance;
    int Scale = std::max(1, static_cast<int>(std::floor(Ratio)));
    while (Scale > 1 && (Framed.width() * Scale > Available.width() ||
                         Framed.height() * Scale > Available.height())) {
        --Scale;
    }
    return Scale;
}

} // namespace

std::unique_ptr<QApplication> StartAtWholeScale(int& argc, char** argv, QSize LargestWindow) {
    const std::vector<char*> Arguments(argv, argv + argc);
    auto App = std::make_unique<QApplication>(argc, argv);
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen || UserChoseScale()) {
        return App;
    }
    const qreal Ratio = Screen->devicePixelRatio();
    const int Scale = FittingScale(*Screen, LargestWindow);
    if (Scale == Ratio) {
        return App;
    }
    // Qt takes its scale as it starts, so it starts again, before any window
    // exists, with the arguments it was given and a factor of its own that
    // brings the screen's scale to the whole one. Rounding the screen's
    // scale instead would leave Qt enlarging the text by the fraction it
    // rounded away, and the text would no longer fit its controls.
    App.reset();
    std::ranges::copy(Arguments, argv);
    argc = static_cast<int>(Arguments.size());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale / Ratio, 'g', 17));
    return std::make_unique<QApplication>(argc, argv);
}
