#pragma once

#include <cstdint>

// A colour value as the game stores it: 0x00BBGGRR, red in the low byte.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clRed = 0x0000FF;

// What reading a pixel outside a surface gives; never a colour.
constexpr TColor clNoPixel = -1;
