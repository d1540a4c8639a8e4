// The definition of every pixel the drawing primitives paint: simple and
// slow on purpose. The rasteriser of the program must match it exactly.
#include "ReferenceRaster.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Reference {

// Takes the colour apart by remainders, lowest byte first: 255 gives red 255, green 0 and blue 0.
// qRgb then adds an alpha of 255, so the pixel is 0xFFFF0000.
std::uint32_t ToRgb(TColor Color) {
    const int Red = Color % 256, Green = Color / 256 % 256, Blue = Color / 65536 % 256;
    return qRgb(Red, Green, Blue);
}

// Drops the alpha byte, so a colour taken through ToRgb and back keeps just its three channels.
TColor FromRgb(std::uint32_t Rgb) {
    return qBlue(Rgb) * 65536 + qGreen(Rgb) * 256 + qRed(Rgb);
}

void FillRectPixels(const TPixels& P, TRect Rect, std::uint32_t Rgb) {
    // Right and Bottom lie outside the rectangle. With Left -3 and Right 4, columns 0 to 3 are
    // painted.
    const TCoord Left = std::max<TCoord>(Rect.Left, 0);
    const TCoord Top = std::max<TCoord>(Rect.Top, 0);
    const TCoord Right = std::min<TCoord>(Rect.Right, P.Width);
    const TCoord Bottom = std::min<TCoord>(Rect.Bottom, P.Height);
    for (TCoord Y = Top; Y < Bottom; ++Y) {
        // An inverted rectangle, or one clipped away at the side, has Right - Left at zero or
        // below; the count is then held at 0 so that the fill never runs backwards.
        std::fill(&P.At(Left, Y), &P.At(Left, Y) + std::max<TCoord>(Right - Left, 0), Rgb);
    }
}

namespace {

// Nearest integer to Numerator / Denominator (Denominator > 0), halves up.
TCoord RoundedQuotient(__int128 Numerator, __int128 Denominator) {
    // Computes the floor of (2N + D) / 2D. Division in C++ cuts towards zero, so a negative
    // remainder takes one more off: -5 / 3 gives Twice -7, quotient -1, remainder -1, and so -2.
    const __int128 Twice = 2 * Numerator + Denominator;
    const __int128 Quotient = Twice / (2 * Denominator);
    return static_cast<TCoord>(Twice % (2 * Denominator) < 0 ? Quotient - 1 : Quotient);
}

} // namespace

void LinePixels(const TPixels& P, TCoord X1, TCoord Y1, TCoord X2, TCoord Y2, int Width,
                std::uint32_t Rgb) {
    // A width of zero or less draws like width 1. A stamp of 5 covers offsets -2 to 2, an even
    // stamp of 4 covers -2 to 1.
    const TCoord Stamp = std::max(Width, 1);
    const TCoord Low = -(Stamp / 2);
    const auto Plot = [&](TCoord X, TCoord Y) {
        if (Stamp == 1) {
            if (P.Contains(X, Y)) {
                P.At(X, Y) = Rgb;
            }
        } else {
            // The qualified name is needed: an argument of the global type TPixels also brings the
            // global function of the same signature into the lookup, and the call would be
            // ambiguous.
            Reference::FillRectPixels(P, {X + Low, Y + Low, X + Low + Stamp, Y + Low + Stamp}, Rgb);
        }
    };
    // One pixel per step along the longer axis, the other coordinate taken
    // from the exact line. Only the steps that can touch the picture are
    // visited, so the ends may lie anywhere and the visible part is the same
    // as if the whole line had been drawn.
    const bool AlongX = std::llabs(X2 - X1) >= std::llabs(Y2 - Y1);
    const TCoord From = AlongX ? X1 : Y1, To = AlongX ? X2 : Y2;
    const TCoord Across = AlongX ? Y1 : X1;
    const TCoord Rise = AlongX ? Y2 - Y1 : X2 - X1;
    const TCoord Run = std::llabs(To - From);
    const TCoord Extent = AlongX ? P.Width : P.Height;
    // A stamp reaches no further than its own width from its centre, so a margin of Stamp on both
    // sides loses no visible pixel.
    const TCoord First = std::max(std::min(From, To), -Stamp);
    const TCoord Last = std::min(std::max(From, To), Extent + Stamp);
    for (TCoord Step = First; Step <= Last; ++Step) {
        // The distance is counted from From, not from the clipped First, or clipping would shift
        // the line. Run is 0 just when both ends coincide, and there is nothing to divide by then.
        // The product of two 64-bit distances may need 128 bits.
        const TCoord Other =
            Run == 0
                ? Across
                : Across +
                      RoundedQuotient(static_cast<__int128>(std::llabs(Step - From)) * Rise, Run);
        if (AlongX) {
            Plot(Step, Other);
        } else {
            Plot(Other, Step);
        }
    }
}

namespace {

struct TSpan {
    TCoord Low = 1;
    TCoord High = 0; // empty while High < Low
    bool Holds(TCoord X) const { return X >= Low && X <= High; }
};

// The pixels of row Y whose centres lie inside the ellipse inscribed in Rect,
// cut to -1 ... Limit so that the values always fit.
TSpan EllipseRow(const TBounds& Rect, TCoord Y, TCoord Limit) {
    if (Y < Rect.Top || Y >= Rect.Bottom) {
        return {};
    }
    const long double CenterX = (Rect.Left + Rect.Right) / 2;
    const long double CenterY = (Rect.Top + Rect.Bottom) / 2;
    const long double RadiusX = (Rect.Right - Rect.Left) / 2;
    const long double RadiusY = (Rect.Bottom - Rect.Top) / 2;
    const long double T = (Y + 0.5L - CenterY) / RadiusY;
    if (T * T > 1) {
        return {};
    }
    const long double Half = RadiusX * std::sqrt(1 - T * T);
    // A pixel counts when its centre, X + 0.5, lies inside. For a box from 0 to 4 both ways, row 0
    // has Half of about 1.32, so Low is ceil(0.18) = 1 and High is floor(2.82) = 2.
    const long double Low = std::ceil(CenterX - Half - 0.5L);
    const long double High = std::floor(CenterX + Half - 0.5L);
    // The limits reach one column past the picture on either side. An ellipse running off the edge
    // thus keeps its edge pixels as inner ones, where a cut at 0 would turn them into outline.
    return {static_cast<TCoord>(std::clamp<long double>(Low, -1, Limit)),
            static_cast<TCoord>(std::clamp<long double>(High, -1, Limit))};
}

} // namespace

void EllipsePixels(const TPixels& P, TBounds Rect, bool HasFill, std::uint32_t Fill,
                   std::uint32_t Outline) {
    if (Rect.Right < Rect.Left) {
        std::swap(Rect.Left, Rect.Right);
    }
    if (Rect.Bottom < Rect.Top) {
        std::swap(Rect.Top, Rect.Bottom);
    }
    // The clamp comes before the conversion, because a huge value does not fit an integer. A
    // fractional Top is cut downwards, and EllipseRow then refuses a row that starts above it.
    const auto Top = static_cast<TCoord>(std::clamp<long double>(Rect.Top, 0, P.Height));
    const auto Bottom = static_cast<TCoord>(std::clamp<long double>(Rect.Bottom, 0, P.Height));
    for (TCoord Y = Top; Y < Bottom; ++Y) {
        const TSpan Row = EllipseRow(Rect, Y, P.Width);
        if (Row.High < Row.Low) {
            continue;
        }
        // The neighbours are computed even for rows off the picture, so the picture's edge adds no
        // outline. An empty neighbour is 1 ... 0, which leaves no inner pixel and makes the whole
        // row outline.
        const TSpan Above = EllipseRow(Rect, Y - 1, P.Width);
        const TSpan Below = EllipseRow(Rect, Y + 1, P.Width);
        // Inner pixels have all four neighbours inside the ellipse.
        const TCoord InnerLow = std::max({Row.Low + 1, Above.Low, Below.Low});
        const TCoord InnerHigh = std::min({Row.High - 1, Above.High, Below.High});
        for (TCoord X = std::max<TCoord>(Row.Low, 0); X <= std::min<TCoord>(Row.High, P.Width - 1);
             ++X) {
            const bool Inner = X >= InnerLow && X <= InnerHigh;
            if (!Inner) {
                P.At(X, Y) = Outline;
            } else if (HasFill) {
                P.At(X, Y) = Fill;
            }
        }
    }
}

void FloodFillPixels(const TPixels& P, TCoord X, TCoord Y, std::uint32_t Target,
                     std::uint32_t Replacement) {
    // With equal colours a painted pixel would still match Target, and the loop would keep seeding
    // the same runs without end.
    if (!P.Contains(X, Y) || Target == Replacement || P.At(X, Y) != Target) {
        return;
    }
    std::vector<std::pair<TCoord, TCoord>> Seeds{{X, Y}};
    while (!Seeds.empty()) {
        const auto [SeedX, SeedY] = Seeds.back();
        Seeds.pop_back();
        // Another seed may have led to the same run, which is then painted already.
        if (P.At(SeedX, SeedY) != Target) {
            continue;
        }
        TCoord Left = SeedX, Right = SeedX;
        while (Left > 0 && P.At(Left - 1, SeedY) == Target) {
            --Left;
        }
        while (Right < P.Width - 1 && P.At(Right + 1, SeedY) == Target) {
            ++Right;
        }
        std::fill(&P.At(Left, SeedY), &P.At(Right, SeedY) + 1, Replacement);
        for (const TCoord Row : {SeedY - 1, SeedY + 1}) {
            if (Row < 0 || Row >= P.Height) {
                continue;
            }
            for (TCoord Column = Left; Column <= Right; ++Column) {
                // One seed per run is enough, since the run is widened both ways when the seed is
                // taken. Testing Column == Left first also keeps Column - 1 from going below 0.
                // Just the columns straight above and below are scanned, so the fill does not pass
                // through diagonal gaps.
                const bool StartsRun = Column == Left || P.At(Column - 1, Row) != Target;
                if (P.At(Column, Row) == Target && StartsRun) {
                    Seeds.emplace_back(Column, Row);
                }
            }
        }
    }
}

} // namespace Reference
