#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// In the browser the page lets the player carry one of the program's files
// to another computer and back: it downloads the file as the browser keeps
// it (BrowserStorage), and it takes in a file from the player's disk, which
// it hands to the program. A desktop program has no page: there the offer
// does nothing.

// What the program does with a file the page takes in; it refuses the file
// by raising an exception in the words the player is to read.
using TTakeIn = std::function<void(const std::vector<std::uint8_t>& Bytes)>;

// Offers the file Name, as the working directory names it now, on the page.
// TakeIn runs from the event loop with each file taken in; a refusal is
// reported as any error is (ReportError), and the page is given its words.
void OfferFileOnPage(const std::string& Name, TTakeIn TakeIn);
