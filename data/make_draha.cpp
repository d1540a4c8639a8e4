// Writes the road picture: 500 x 600, free road silver wherever the player's
// outline can reach (x 5 ... 495), so lanes are shown by the cars alone. The
// narrow strips at the side edges carry the verge and the lane marks.
//
// Usage: make_draha OUTPUT.bmp

#include "BmpWriter.h"

#include <iostream>

namespace {

constexpr int Width = 500;
constexpr int Height = 600;
constexpr int LeftStrip = 5;    // x 0 ... 4
constexpr int RightStrip = 496; // x 496 ... 499
constexpr int LanePitch = 60;
constexpr int FirstLaneMark = 122; // between the cars of lanes 0 and 1
constexpr int LaneMarks = 7;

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_draha OUTPUT.bmp\n";
        return 2;
    }
    if (!WriteBmpFile(argv[1], BmpBytes(Width, Height, ColourAt))) {
        std::cerr << "make_draha: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
