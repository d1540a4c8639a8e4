#pragma once

#include "Canvas.h"
#include "Controls.h"

#include <utility>
#include <vector>

// The one drawing surface of a test or benchmark process: a 500 x 600 image
// without a window, bound on first use, as the game window's image is in play.
TImage& TestSurface();

// Every pixel of the surface whose colour is not Background.
std::vector<std::pair<int, int>> PixelsNotOf(const TCanvas& Canvas, TColor Background);
