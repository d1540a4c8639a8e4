#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while Qt
// starts and connects to the display: the font library keeps it for every
// later caller, Qt's font database among them, which would otherwise read
// it on the main thread when the menu's first control lays out its text.
// Nothing that is drawn changes. Waits for the reading as it goes, so no
// thread is left beside the program's own. Where Qt finds fonts its own way
// (Windows, the browser) it does nothing.
class TFontConfigurationAhead {
public:
    TFontConfigurationAhead();
    ~TFontConfigurationAhead();
    TFontConfigurationAhead(const TFontConfigurationAhead&) = delete;
    TFontConfigurationAhead& operator=(const TFontConfigurationAhead&) = delete;

private:
    std::thread Reading;
};
