#pragma once

#include <cstdint>

// A colour value as a picture's user gives it: 0x00BBGGRR, red in the low byte.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clRed = 0x0000FF;

// What reading a pixel outside a surface gives; never a colour.
constexpr TColor clNoPixel = -1;

// A pixel of a 32-bit picture in memory: 0xffRRGGBB.
constexpr std::uint32_t ToRgb(TColor Color) {
    const std::uint32_t Red = Color & 0xFF;
    const std::uint32_t Green = (Color >> 8) & 0xFF;
    const std::uint32_t Blue = (Color >> 16) & 0xFF;
    return 0xFF000000u | Red << 16 | Green << 8 | Blue;
}

constexpr TColor FromRgb(std::uint32_t Rgb) {
    const TColor Red = (Rgb >> 16) & 0xFF;
    const TColor Green = (Rgb >> 8) & 0xFF;
    const TColor Blue = Rgb & 0xFF;
    return Red | Green << 8 | Blue << 16;
}
