/*
 * Defines the pair without starting a thread: Reading stays non-joinable, so its destruction needs
 * no join.
 */
#include "FontConfigurationAhead.h"

TFontConfigurationAhead::TFontConfigurationAhead() = default;

TFontConfigurationAhead::~TFontConfigurationAhead() = default;
