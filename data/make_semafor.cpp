// Writes the menu's traffic light: 399 x 300, three frames of 133 x 300 side
// by side, red lit in the left one, amber in the middle, green on the right.
// The background is the menu window's light green, so the frames sit on it
// without a seam.
//
// Usage: make_semafor OUTPUT.bmp
//
// Every pixel is the mean of 4 x 4 samples so that round edges look smooth.
// Everything is whole numbers, so the file comes out the same on any machine.

#include "BmpWriter.h"

#include <iostream>

namespace {

constexpr int FrameWidth = 133;
constexpr int Height = 300;
constexpr int Frames = 3;

// Shapes are laid out in eighths of a pixel; a pixel's samples sit at odd
// eighths, 1, 3, 5 and 7.
constexpr int Sub = 8;
constexpr int SamplesPerAxis = 4;

constexpr int Px(int Pixels) {
    return Pixels * Sub;
}
// The middle of pixel Pixels, so that circles come out symmetric.
constexpr int Centre(int Pixels) {
    return Pixels * Sub + Sub / 2;
}

constexpr TRgb Background{128, 255, 128};
constexpr TRgb Housing{58, 58, 60};
constexpr TRgb HousingEdge{28, 28, 30};
constexpr TRgb Bezel{20, 20, 22};
constexpr TRgb Hood{34, 34, 36};
constexpr TRgb White{255, 255, 255};

struct TLamp {
    TRgb Lit;
    TRgb Dim;
};

// Top to bottom; frame F lights lamp F.
constexpr TLamp Lamps[Frames] = {
    {{255, 0, 0}, {96, 22, 22}},
    {{255, 191, 0}, {96, 76, 22}},
    {{0, 200, 60}, {22, 80, 40}},
};

constexpr int MiddleX = Centre(66); // pixel 66 has 66 pixels on either side
constexpr int LampY[Frames] = {Centre(50), Centre(116), Centre(182)};
constexpr int LampRadius = Px(25);
constexpr int RimWidth = Px(3);
constexpr int BezelRadius = Px(29);
constexpr int HoodRadius = Px(33);
constexpr int GlintOffset = Px(9); // up and to the left of the lamp's middle
constexpr int GlintRadius = Px(9);

struct TBox {
    int Left, Top, Right, Bottom, Radius;
};

constexpr TBox HousingBox{Px(28), Px(9), Px(105), Px(220), Px(18)};
constexpr int HousingEdgeWidth = Px(2);
constexpr int PoleLeft = Px(59);
constexpr int PoleRight = Px(74);
constexpr int PoleBottom = Px(288);
constexpr TBox Base{Px(40), Px(284), Px(93), Px(297), Px(5)};

constexpr long long Squared(long long Value) {
    return Value * Value;
}

constexpr long long DistanceSquared(int X, int Y, int CentreX, int CentreY) {
    return Squared(X - CentreX) + Squared(Y - CentreY);
}

// A box with round corners, shrunk by Inset on every side.
constexpr bool InBox(const TBox& Box, int X, int Y, int Inset = 0) {
    const int Left = Box.Left + Inset, Right = Box.Right - Inset;
    const int Top = Box.Top + Inset, Bottom = Box.Bottom - Inset;
    const int Radius = Box.Radius - Inset;
    if (X < Left || X >= Right || Y < Top || Y >= Bottom) {
        return false;
    }
    const int CornerX = X < Left + Radius     ? Left + Radius
                        : X >= Right - Radius ? Right - Radius
                                              : X;
    const int CornerY = Y < Top + Radius       ? Top + Radius
                        : Y >= Bottom - Radius ? Bottom - Radius
                                               : Y;
    return DistanceSquared(X, Y, CornerX, CornerY) <= Squared(Radius);
}

// Percent of the way from From to To.
constexpr TRgb Mix(TRgb From, TRgb To, int Percent) {
    const auto Channel = [Percent](int A, int B) {
        return static_cast<std::uint8_t>(A + ((B - A) * Percent + 50) / 100);
    };
    return {Channel(From.Red, To.Red), Channel(From.Green, To.Green), Channel(From.Blue, To.Blue)};
}

// The glint fades from Strongest percent of white in its middle to nothing at
// its edge; a square falloff needs no square root.
TRgb WithGlint(TRgb Colour, int X, int Y, int CentreY, int Strongest) {
    const long long Distance = DistanceSquared(X, Y, MiddleX - GlintOffset, CentreY - GlintOffset);
    if (Distance >= Squared(GlintRadius)) {
        return Colour;
    }
    const long long Percent = Strongest * (Squared(GlintRadius) - Distance) / Squared(GlintRadius);
    return Mix(Colour, White, static_cast<int>(Percent));
}

// The pole is lit from the left: lightest a third of the way across.
TRgb PoleColour(int X) {
    const int Across = (X - PoleLeft) * 100 / (PoleRight - PoleLeft);
    const int FromLight = Across < 33 ? 33 - Across : (Across - 33) / 2;
    const std::uint8_t Grey = static_cast<std::uint8_t>(96 - FromLight);
    return {Grey, Grey, static_cast<std::uint8_t>(Grey + 2)};
}

TRgb LampColour(int Lamp, bool On, int X, int Y) {
    const long long Distance = DistanceSquared(X, Y, MiddleX, LampY[Lamp]);
    const TRgb Body = On ? Lamps[Lamp].Lit : Lamps[Lamp].Dim;
    // A darker rim makes the lens look curved.
    const TRgb Lens = Distance > Squared(LampRadius - RimWidth) ? Mix(Body, Bezel, 25) : Body;
    return WithGlint(Lens, X, Y, LampY[Lamp], On ? 75 : 22);
}

// The colour at X, Y in eighths of a pixel within frame Frame.
TRgb Sample(int Frame, int X, int Y) {
    for (int Lamp = 0; Lamp < Frames; ++Lamp) {
        const long long Distance = DistanceSquared(X, Y, MiddleX, LampY[Lamp]);
        if (Distance <= Squared(LampRadius)) {
            return LampColour(Lamp, Lamp == Frame, X, Y);
        }
        if (Distance <= Squared(BezelRadius)) {
            return Bezel;
        }
        // The hood shades the lamp from above only.
        if (Y < LampY[Lamp] && Distance <= Squared(HoodRadius)) {
            return Hood;
        }
    }
    if (InBox(HousingBox, X, Y)) {
        return InBox(HousingBox, X, Y, HousingEdgeWidth) ? Housing : HousingEdge;
    }
    if (InBox(Base, X, Y)) {
        return InBox(Base, X, Y, HousingEdgeWidth) ? Housing : HousingEdge;
    }
    if (X >= PoleLeft && X < PoleRight && Y < PoleBottom && Y >= HousingBox.Top) {
        return PoleColour(X);
    }
    return Background;
}

TRgb ColourAt(int X, int Y) {
    const int Frame = X / FrameWidth;
    const int FrameX = X % FrameWidth;
    int Red = 0, Green = 0, Blue = 0;
    for (int I = 0; I < SamplesPerAxis; ++I) {
        for (int J = 0; J < SamplesPerAxis; ++J) {
            const TRgb Colour = Sample(Frame, Px(FrameX) + 2 * I + 1, Px(Y) + 2 * J + 1);
            Red += Colour.Red;
            Green += Colour.Green;
            Blue += Colour.Blue;
        }
    }
    constexpr int Samples = SamplesPerAxis * SamplesPerAxis;
    const auto Mean = [](int Sum) {
        return static_cast<std::uint8_t>((Sum + Samples / 2) / Samples);
    };
    return {Mean(Red), Mean(Green), Mean(Blue)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_semafor OUTPUT.bmp\n";
        return 2;
    }
    if (!WriteBmpFile(argv[1], BmpBytes(FrameWidth * Frames, Height, ColourAt))) {
        std::cerr << "make_semafor: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
