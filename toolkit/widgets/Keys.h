#pragma once

#include <cstdint>

// Virtual-key codes as key-down events carry them; letters are their
// upper-case character codes.
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;
constexpr std::uint16_t VK_N = 'N';
constexpr std::uint16_t VK_S = 'S';
