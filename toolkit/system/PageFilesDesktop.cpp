/*
 * Satisfies callers' offers by dropping the handler, which is never called.
 */
#include "PageFiles.h"

void OfferFileOnPage(const std::string&, TTakeIn) {}
