#include "FontConfigurationAhead.h"

#include <fontconfig/fontconfig.h>

// The font library reads its configuration once, safely from any thread.
TFontConfigurationAhead::TFontConfigurationAhead() : Reading([] { FcInit(); }) {}

TFontConfigurationAhead::~TFontConfigurationAhead() {
    Reading.join();
}
