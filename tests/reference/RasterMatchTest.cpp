// The program's rasteriser against the reference, pixel for pixel, over
// random shapes that reach over the edges of a small picture.
#include "NamedCases.h"
#include "Pictures.h"
#include "Raster.h"
#include "ReferenceRaster.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int PictureWidth = 160;
constexpr int PictureHeight = 120;
constexpr int Stride = PictureWidth + 3; // rows do not follow each other directly

using TRandom = std::mt19937_64;

// One picture drawn by the program's rasteriser, one by the reference.
struct TPair {
    std::vector<std::uint32_t> Fast, Slow;
    TPixels FastPixels() { return {Fast.data(), PictureWidth, PictureHeight, Stride}; }
    TPixels SlowPixels() { return {Slow.data(), PictureWidth, PictureHeight, Stride}; }

    // Where the program's picture differs from the reference's, the gaps
    // between rows compared too: neither may draw there.
    std::string Difference() const {
        const auto WithGaps = [](const std::vector<std::uint32_t>& Pixels) {
            return QImage(reinterpret_cast<const uchar*>(Pixels.data()), Stride, PictureHeight,
                          Stride * sizeof(std::uint32_t), QImage::Format_ARGB32);
        };
        return FirstDifference(WithGaps(Fast), WithGaps(Slow));
    }
};

// A few colours only, so that fills meet areas of their own colour.
std::uint32_t AnyColour(TRandom& Random) {
    static constexpr std::uint32_t Colours[] = {0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00,
                                                0xFF0000FF};
    return Colours[Random() % std::size(Colours)];
}

TCoord Between(TRandom& Random, TCoord Low, TCoord High) {
    return std::uniform_int_distribution<TCoord>(Low, High)(Random);
}

// Blocks of colour for the shapes to be drawn over.
TPair Background(TRandom& Random) {
    TPair Pair{std::vector<std::uint32_t>(Stride * PictureHeight, 0xFFC0C0C0), {}};
    const TPixels P = Pair.FastPixels();
    for (int I = 0; I < 6; ++I) {
        const TCoord X = Between(Random, -20, PictureWidth),
                     Y = Between(Random, -20, PictureHeight);
        FillRectPixels(P, {X, Y, X + Between(Random, 1, 60), Y + Between(Random, 1, 60)},
                       AnyColour(Random));
    }
    Pair.Slow = Pair.Fast;
    return Pair;
}

// A far coordinate: beyond the picture by up to about 2^52 either way.
TCoord Far(TRandom& Random) {
    const TCoord Magnitude = TCoord{1} << Between(Random, 8, 52);
    return Between(Random, -Magnitude, Magnitude);
}

TCoord NearOrFar(TRandom& Random, TCoord Extent) {
    return Random() % 3 == 0 ? Far(Random) : Between(Random, -30, Extent + 30);
}

// Draws one random shape on both pictures and says what it drew.
using TShape = std::function<std::string(TRandom&, TPair&)>;

std::string Dot(TRandom& Random, TPair& Pair) {
    // As a robot's dot: a square box of the width plus one.
    const TCoord W = Between(Random, 1, 40);
    const TCoord R1 = (W + 1) / 2, R2 = W - R1 + 1;
    const TCoord X = Between(Random, -45, PictureWidth + 45);
    const TCoord Y = Between(Random, -45, PictureHeight + 45);
    const TBounds Box{static_cast<long double>(X - R1), static_cast<long double>(Y - R1),
                      static_cast<long double>(X + R2), static_cast<long double>(Y + R2)};
    const std::uint32_t Colour = AnyColour(Random);
    EllipsePixels(Pair.FastPixels(), Box, true, Colour, Colour);
    Reference::EllipsePixels(Pair.SlowPixels(), Box, true, Colour, Colour);
    std::ostringstream Text;
    Text << "dot of width " << W << " at (" << X << ", " << Y << ")";
    return Text.str();
}

std::string Ellipse(TRandom& Random, TPair& Pair) {
    const auto Coordinate = [&](TCoord Extent) {
        return static_cast<long double>(Between(Random, -60, Extent + 60));
    };
    const TBounds Box{Coordinate(PictureWidth), Coordinate(PictureHeight), Coordinate(PictureWidth),
                      Coordinate(PictureHeight)};
    const bool HasFill = Random() % 2 == 0;
    const std::uint32_t Fill = AnyColour(Random), Outline = AnyColour(Random);
    EllipsePixels(Pair.FastPixels(), Box, HasFill, Fill, Outline);
    Reference::EllipsePixels(Pair.SlowPixels(), Box, HasFill, Fill, Outline);
    std::ostringstream Text;
    Text << "ellipse in (" << Box.Left << ", " << Box.Top << ", " << Box.Right << ", " << Box.Bottom
         << ")" << (HasFill ? " filled" : " outlined");
    return Text.str();
}

// The line drawn by both rasterisers, and its description.
std::string BothLines(TPair& Pair, TCoord X1, TCoord Y1, TCoord X2, TCoord Y2, int Width,
                      std::uint32_t Colour) {
    LinePixels(Pair.FastPixels(), X1, Y1, X2, Y2, Width, Colour);
    Reference::LinePixels(Pair.SlowPixels(), X1, Y1, X2, Y2, Width, Colour);
    std::ostringstream Text;
    Text << "line of width " << Width << " from (" << X1 << ", " << Y1 << ") to (" << X2 << ", "
         << Y2 << ")";
    return Text.str();
}

std::string LineOfWidth(TRandom& Random, TPair& Pair, int Width) {
    const TCoord X1 = NearOrFar(Random, PictureWidth), Y1 = NearOrFar(Random, PictureHeight);
    const TCoord X2 = NearOrFar(Random, PictureWidth), Y2 = NearOrFar(Random, PictureHeight);
    return BothLines(Pair, X1, Y1, X2, Y2, Width, AnyColour(Random));
}

std::string Line(TRandom& Random, TPair& Pair) {
    return LineOfWidth(Random, Pair, static_cast<int>(Between(Random, 1, 12)));
}

// Level and upright lines, as most of a car's strokes are: near and far
// ends, any width, either direction.
std::string AxisLine(TRandom& Random, TPair& Pair) {
    const bool Level = Random() % 2 == 0;
    const TCoord Across =
        Level ? NearOrFar(Random, PictureHeight) : NearOrFar(Random, PictureWidth);
    const TCoord From = Level ? NearOrFar(Random, PictureWidth) : NearOrFar(Random, PictureHeight);
    const TCoord To = Level ? NearOrFar(Random, PictureWidth) : NearOrFar(Random, PictureHeight);
    const int Width = static_cast<int>(Between(Random, 0, 12));
    const std::uint32_t Colour = AnyColour(Random);
    const TCoord X1 = Level ? From : Across, Y1 = Level ? Across : From;
    const TCoord X2 = Level ? To : Across, Y2 = Level ? Across : To;
    return BothLines(Pair, X1, Y1, X2, Y2, Width, Colour);
}

std::string WidePen(TRandom& Random, TPair& Pair) {
    return LineOfWidth(Random, Pair, static_cast<int>(Between(Random, 13, 400)));
}

// Thin outlines of random segments touch each other diagonally; a fill
// must not leak through such a corner, and must reach everything else.
std::string OutlineAndFill(TRandom& Random, TPair& Pair) {
    std::ostringstream Text;
    const std::uint32_t Border = AnyColour(Random);
    for (int I = 0; I < 4; ++I) {
        const TCoord X1 = Between(Random, -10, PictureWidth + 10);
        const TCoord Y1 = Between(Random, -10, PictureHeight + 10);
        const TCoord X2 = Between(Random, -10, PictureWidth + 10);
        const TCoord Y2 = Between(Random, -10, PictureHeight + 10);
        LinePixels(Pair.FastPixels(), X1, Y1, X2, Y2, 1, Border);
        Reference::LinePixels(Pair.SlowPixels(), X1, Y1, X2, Y2, 1, Border);
        Text << "outline (" << X1 << ", " << Y1 << ")-(" << X2 << ", " << Y2 << "), ";
    }
    const TCoord X = Between(Random, -2, PictureWidth + 1);
    const TCoord Y = Between(Random, -2, PictureHeight + 1);
    const TPixels Fast = Pair.FastPixels();
    const std::uint32_t Target = Fast.Contains(X, Y) ? Fast.At(X, Y) : 0;
    const std::uint32_t Replacement = AnyColour(Random);
    const std::vector<std::uint32_t> Before = Pair.Fast;
    const TRect Filled = FloodFillPixels(Fast, X, Y, Target, Replacement);
    Reference::FloodFillPixels(Pair.SlowPixels(), X, Y, Target, Replacement);
    Text << "fill at (" << X << ", " << Y << ")";
    // The rectangle the fill reports holds every pixel it changed.
    for (int Row = 0; Row < PictureHeight; ++Row) {
        for (int Column = 0; Column < PictureWidth; ++Column) {
            const bool Inside = Column >= Filled.Left && Column < Filled.Right &&
                                Row >= Filled.Top && Row < Filled.Bottom;
            if (!Inside && Before[Row * Stride + Column] != Pair.Fast[Row * Stride + Column]) {
                ADD_FAILURE() << Text.str() << ": (" << Column << ", " << Row
                              << ") changed outside the rectangle the fill reported";
                return Text.str();
            }
        }
    }
    return Text.str();
}

struct TShapeCase {
    const char* Name;
    TShape Draw;
    int Rounds; // pictures, each with a few shapes drawn over each other
};

class TRasterMatchTest : public testing::TestWithParam<TShapeCase> {};

TEST_P(TRasterMatchTest, EveryPixelAsTheReference) {
    const TShapeCase& Case = GetParam();
    TRandom Random(20261217);
    for (int Round = 0; Round < Case.Rounds; ++Round) {
        TPair Pair = Background(Random);
        for (int Shape = 0; Shape < 5; ++Shape) {
            const std::string Drawn = Case.Draw(Random, Pair);
            if (const std::string Difference = Pair.Difference(); !Difference.empty()) {
                FAIL() << Drawn << " (round " << Round << "): " << Difference;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TRasterMatchTest,
                         testing::Values(TShapeCase{"Dots", Dot, 600},
                                         TShapeCase{"Ellipses", Ellipse, 600},
                                         TShapeCase{"Lines", Line, 600},
                                         TShapeCase{"AxisLines", AxisLine, 600},
                                         TShapeCase{"WidePens", WidePen, 40},
                                         TShapeCase{"OutlinesAndFills", OutlineAndFill, 600}),
                         TCaseName{});

} // namespace

namespace {

// Every 24-bit colour becomes the pixel the picture format defines for it,
// and that pixel reads back as the same colour.
TEST(TColourMatchTest, EveryColourConvertsAsTheFormatDefines) {
    constexpr TColor Colours = 1 << 24;
    for (TColor Colour = 0; Colour < Colours; ++Colour) {
        const std::uint32_t Pixel = Reference::ToRgb(Colour);
        ASSERT_EQ(ToRgb(Colour), Pixel) << "colour " << Colour;
        ASSERT_EQ(FromRgb(Pixel), Reference::FromRgb(Pixel)) << "pixel " << Pixel;
        ASSERT_EQ(FromRgb(Pixel), Colour) << "pixel " << Pixel;
    }
}

} // namespace
