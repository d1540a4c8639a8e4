// Writes the road picture: 500 x 600, free road silver wherever the player's
// outline can reach (x 5 ... 495), so lanes are shown by the cars alone. The
// narrow strips at the side edges carry the verge and the lane marks.
//
// Usage: make_draha OUTPUT.bmp

#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr int Width = 500;
constexpr int Height = 600;
constexpr int LeftStrip = 5;    // x 0 ... 4
constexpr int RightStrip = 496; // x 496 ... 499
constexpr int LanePitch = 60;
constexpr int FirstLaneMark = 122; // between the cars of lanes 0 and 1
constexpr int LaneMarks = 7;

struct TRgb {
    std::uint8_t Red, Green, Blue;
};

constexpr TRgb Road{0xC0, 0xC0, 0xC0};
constexpr TRgb Verge{0x2E, 0x8B, 0x57};
constexpr TRgb EdgeLine{0xFF, 0xFF, 0xFF};
constexpr TRgb LaneMark{0xFF, 0xD7, 0x00};

TRgb ColourAt(int X, int Y) {
    const bool InLeftStrip = X < LeftStrip;
    const bool InRightStrip = X >= RightStrip;
    if (!InLeftStrip && !InRightStrip) {
        return Road;
    }
    const bool Outermost = X < 2 || X >= Width - 2;
    if (Outermost) {
        return Verge;
    }
    for (int Mark = 0; Mark < LaneMarks; ++Mark) {
        const int Centre = FirstLaneMark + Mark * LanePitch;
        if (Y >= Centre - 4 && Y <= Centre + 4) {
            return LaneMark;
        }
    }
    return EdgeLine;
}

void Put16(std::vector<std::uint8_t>& Out, std::uint16_t Value) {
    Out.push_back(Value & 0xFF);
    Out.push_back(Value >> 8);
}

void Put32(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
    Put16(Out, Value & 0xFFFF);
    Put16(Out, Value >> 16);
}

std::vector<std::uint8_t> RoadBitmap() {
    constexpr std::uint32_t RowBytes = (Width * 3 + 3) / 4 * 4;
    constexpr std::uint32_t HeaderBytes = 14 + 40;
    constexpr std::uint32_t PixelBytes = RowBytes * Height;
    std::vector<std::uint8_t> Out;
    Out.push_back('B');
    Out.push_back('M');
    Put32(Out, HeaderBytes + PixelBytes);
    Put32(Out, 0);
    Put32(Out, HeaderBytes);
    Put32(Out, 40);
    Put32(Out, Width);
    Put32(Out, Height); // positive: rows bottom-up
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
        Out.resize(Out.size() + (RowBytes - Width * 3), 0);
    }
    return Out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_draha OUTPUT.bmp\n";
        return 2;
    }
    const std::vector<std::uint8_t> Bitmap = RoadBitmap();
    std::ofstream File(argv[1], std::ios::binary);
    File.write(reinterpret_cast<const char*>(Bitmap.data()),
               static_cast<std::streamsize>(Bitmap.size()));
    if (!File.flush()) {
        std::cerr << "make_draha: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
