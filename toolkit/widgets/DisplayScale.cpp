#include "DisplayScale.h"

#include "FontConfigurationAhead.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The page's side is BrowserScale.js.
EM_JS(double, PageRatio, (), { return KrelvinaScale.ratio(); });
EM_JS(void, PageSize, (int* Width, int* Height), { KrelvinaScale.deviceSize(Width, Height); });
EM_JS(void, DrawPageAt, (int Scale), { KrelvinaScale.use(Scale); });
#else
bool UserChoseScale() {
    for (const char* Name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
        if (qEnvironmentVariableIsSet(Name)) {
            return true;
        }
    }
    return false;
}

// Qt's factor that brings the screen's scale to the whole one. Rounding the
// screen's scale instead would leave Qt enlarging the text by the fraction
// it rounded away, and the text would no longer fit its controls.
void ScaleQtBy(int Scale, qreal Ratio) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale / Ratio, 'g', 17));
}
#endif

} // namespace

int WholeScale(qreal ScreenScale, QSize Available, QSize Window) {
    // Title bar and borders scale with the screen, whatever the program's
    // own scale.
    const QSize Frame = FrameAllowance * ScreenScale;
    int Scale = std::max(1, static_cast<int>(std::floor(ScreenScale)));
    while (Scale > 1 && (Window.width() * Scale + Frame.width() > Available.width() ||
                         Window.height() * Scale + Frame.height() > Available.height())) {
        --Scale;
    }
    return Scale;
}

std::unique_ptr<QApplication> StartAtWholeScale(int& argc, char** argv, QSize LargestWindow) {
#ifdef __EMSCRIPTEN__
    // Qt's browser platform starts once in a page, and under a factor of
    // Qt's own it maps the mouse wrongly and blurs pictures: the page is
    // made to show Qt the whole scale before Qt starts, and its canvas
    // follows the page's size and ratio after.
    QSize Page;
    PageSize(&Page.rwidth(), &Page.rheight());
    DrawPageAt(WholeScale(PageRatio(), Page, LargestWindow));
    return std::make_unique<QApplication>(argc, argv);
#else
    const std::vector<char*> Arguments(argv, argv + argc);
    const TFontConfigurationAhead Fonts;
    auto App = std::make_unique<QApplication>(argc, argv);
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen || UserChoseScale()) {
        return App;
    }
    const qreal Ratio = Screen->devicePixelRatio();
    const int Scale = WholeScale(Ratio, Screen->availableGeometry().size() * Ratio, LargestWindow);
    if (Scale == Ratio) {
        return App;
    }
    // Qt takes its scale as it starts, so it starts again, before any window
    // exists, with the arguments it was given.
    App.reset();
    std::copy(Arguments.begin(), Arguments.end(), argv);
    argc = static_cast<int>(Arguments.size());
    ScaleQtBy(Scale, Ratio);
    return std::make_unique<QApplication>(argc, argv);
#endif
}
