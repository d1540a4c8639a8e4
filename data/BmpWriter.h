#pragma once

// Writes 24-bit uncompressed Windows bitmaps for the programs that make the
// committed pictures. Only the standard library is used, so those programs
// build without Qt and give the same bytes everywhere.

#include <concepts>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct TRgb {
    std::uint8_t Red, Green, Blue;
    bool operator==(const TRgb&) const = default;
};

namespace BmpDetail {

inline void Put16(std::vector<std::uint8_t>& Out, std::uint16_t Value) {
    Out.push_back(Value & 0xFF);
    Out.push_back(Value >> 8);
}

inline void Put32(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
    Put16(Out, Value & 0xFFFF);
    Put16(Out, Value >> 16);
}

} // namespace BmpDetail

// The whole file of a Width x Height picture; ColourAt(X, Y) gives each pixel,
// with Y = 0 the top row.
template <std::invocable<int, int> TColourAt>
std::vector<std::uint8_t> BmpBytes(int Width, int Height, TColourAt&& ColourAt) {
    using BmpDetail::Put16;
    using BmpDetail::Put32;
    const std::uint32_t RowBytes = (static_cast<std::uint32_t>(Width) * 3 + 3) / 4 * 4;
    constexpr std::uint32_t HeaderBytes = 14 + 40;
    const std::uint32_t PixelBytes = RowBytes * static_cast<std::uint32_t>(Height);
    std::vector<std::uint8_t> Out;
    Out.reserve(HeaderBytes + PixelBytes);
    Out.push_back('B');
    Out.push_back('M');
    Put32(Out, HeaderBytes + PixelBytes);
    Put32(Out, 0);
    Put32(Out, HeaderBytes);
    Put32(Out, 40);
    Put32(Out, static_cast<std::uint32_t>(Width));
    Put32(Out, static_cast<std::uint32_t>(Height)); // positive: rows bottom-up
    Put16(Out, 1);
    Put16(Out, 24);
    Put32(Out, 0); // no compression
    Put32(Out, PixelBytes);
    Put32(Out, 2835); // 72 dpi
    Put32(Out, 2835);
    Put32(Out, 0);
    Put32(Out, 0);
    for (int Y = Height - 1; Y >= 0; --Y) {
        for (int X = 0; X < Width; ++X) {
            const TRgb Colour = ColourAt(X, Y);
            Out.insert(Out.end(), {Colour.Blue, Colour.Green, Colour.Red});
        }
        Out.resize(Out.size() + (RowBytes - static_cast<std::uint32_t>(Width) * 3), 0);
    }
    return Out;
}

// The same from pixels stored row by row from the top.
inline std::vector<std::uint8_t> BmpBytes(int Width, int Height, const std::vector<TRgb>& Pixels) {
    return BmpBytes(Width, Height, [&](int X, int Y) {
        return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(X)];
    });
}

// False when the file cannot be written completely.
inline bool WriteBmpFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
    std::ofstream File(Path, std::ios::binary);
    File.write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
    return static_cast<bool>(File.flush());
}
