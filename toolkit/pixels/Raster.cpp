#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

void FillRectPixels(const TPixels& P, TRect Rect, std::uint32_t Rgb) {
    const TCoord Left = std::max<TCoord>(Rect.Left, 0);
    const TCoord Top = std::max<TCoord>(Rect.Top, 0);
    const TCoord Right = std::min<TCoord>(Rect.Right, P.Width);
    const TCoord Bottom = std::min<TCoord>(Rect.Bottom, P.Height);
    if (Left >= Right || Top >= Bottom) {
        return;
    }
    // Whole rows that follow each other are one run; a colour of four equal
    // bytes, white above all, is written by the much faster memset.
    const bool Contiguous = Left == 0 && Right == P.Width && P.Stride == P.Width;
    const TCoord Run = Contiguous ? (Right - Left) * (Bottom - Top) : Right - Left;
    const TCoord Rows = Contiguous ? 1 : Bottom - Top;
    const auto Byte = static_cast<std::uint8_t>(Rgb);
    const bool Bytewise = Rgb == Byte * 0x01010101u;
    for (TCoord Row = Top; Row < Top + Rows; ++Row) {
        std::uint32_t* First = &P.At(Left, Row);
        if (Bytewise) {
            std::memset(First, Byte, Run * sizeof(std::uint32_t));
        } else {
            std::fill(First, First + Run, Rgb);
        }
    }
}

namespace {

// The across coordinate of a line at one step along it, moved one step at a
// time with the remainder kept exactly, so that it always equals the nearest
// integer (halves up) to Across + |Step - From| * Rise / Run.
class TAcross {
public:
    TAcross(TCoord Step, TCoord From, TCoord Across, TCoord Rise, TCoord Run, TCoord Direction)
        : Step(Step), Increment(2 * Rise * Direction), Period(2 * Run) {
        if (Run == 0) {
            Value = Across;
            return;
        }
        const __int128 Twice = 2 * static_cast<__int128>(std::llabs(Step - From)) * Rise + Run;
        const __int128 Quotient = Twice / Period - (Twice % Period < 0 ? 1 : 0);
        Value = Across + static_cast<TCoord>(Quotient);
        Remainder = static_cast<TCoord>(Twice - Quotient * Period);
    }
    TCoord At() const { return Value; }
    // Steps forward until Target (never backwards).
    void MoveTo(TCoord Target) {
        for (; Step < Target; ++Step) {
            Remainder += Increment;
            if (Remainder >= Period) {
                Remainder -= Period;
                ++Value;
            } else if (Remainder < 0) {
                Remainder += Period;
                --Value;
            }
        }
    }

private:
    TCoord Step;
    TCoord Increment; // change of the doubled numerator per step
    TCoord Period;    // the doubled denominator
    TCoord Value = 0;
    TCoord Remainder = 0;
};

} // namespace

void LinePixels(const TPixels& P, TCoord X1, TCoord Y1, TCoord X2, TCoord Y2, int Width,
                std::uint32_t Rgb) {
    // The pixels are those of a square stamp of the pen's width put at every
    // step along the longer axis, the other coordinate taken from the exact
    // line. Neighbouring steps differ by at most one across, so the stamps
    // that cover one column (or row) cover one unbroken run of it, from the
    // stamp of its first covering step to that of its last: each visible
    // column is painted once, whatever the width and wherever the ends lie.
    const TCoord Stamp = std::max(Width, 1);
    const TCoord Low = -(Stamp / 2);
    const bool AlongX = std::llabs(X2 - X1) >= std::llabs(Y2 - Y1);
    const TCoord From = AlongX ? X1 : Y1, To = AlongX ? X2 : Y2;
    const TCoord Across = AlongX ? Y1 : X1;
    const TCoord Rise = AlongX ? Y2 - Y1 : X2 - X1;
    const TCoord Run = std::llabs(To - From);
    const TCoord Direction = To >= From ? 1 : -1;
    const TCoord Extent = AlongX ? P.Width : P.Height;
    const TCoord AcrossExtent = AlongX ? P.Height : P.Width;
    const TCoord Lo = std::min(From, To), Hi = std::max(From, To);
    const TCoord FirstColumn = std::max<TCoord>(Lo + Low, 0);
    const TCoord LastColumn = std::min<TCoord>(Hi + Low + Stamp - 1, Extent - 1);
    if (FirstColumn > LastColumn) {
        return;
    }
    if (Rise == 0) {
        // Along an axis every column covers the same run across: a rectangle,
        // painted row by row instead of stepping the line a column at a time.
        const TCoord Begin = std::max<TCoord>(Across + Low, 0);
        const TCoord End = std::min<TCoord>(Across + Low + Stamp, AcrossExtent);
        if (Begin < End) {
            FillRectPixels(P,
                           AlongX ? TRect{FirstColumn, Begin, LastColumn + 1, End}
                                  : TRect{Begin, FirstColumn, End, LastColumn + 1},
                           Rgb);
        }
        return;
    }
    const auto FirstStep = [&](TCoord Column) { return std::max(Lo, Column - Low - Stamp + 1); };
    const auto LastStep = [&](TCoord Column) { return std::min(Hi, Column - Low); };
    TAcross First(FirstStep(FirstColumn), From, Across, Rise, Run, Direction);
    TAcross Last(LastStep(FirstColumn), From, Across, Rise, Run, Direction);
    for (TCoord Column = FirstColumn; Column <= LastColumn; ++Column) {
        First.MoveTo(FirstStep(Column));
        Last.MoveTo(LastStep(Column));
        const TCoord Begin = std::max<TCoord>(std::min(First.At(), Last.At()) + Low, 0);
        const TCoord End =
            std::min<TCoord>(std::max(First.At(), Last.At()) + Low + Stamp, AcrossExtent);
        if (AlongX) {
            for (TCoord Y = Begin; Y < End; ++Y) {
                P.At(Column, Y) = Rgb;
            }
        } else if (Begin < End) {
            std::fill(&P.At(Begin, Column), &P.At(Begin, Column) + (End - Begin), Rgb);
        }
    }
}

namespace {

struct TSpan {
    TCoord Low = 1;
    TCoord High = 0; // empty while High < Low
};

// Within -1 ... Limit; the exact integers that ceil and floor give there.
TCoord CeilWithin(long double Value, TCoord Limit) {
    if (!(Value > -1)) {
        return -1;
    }
    if (Value >= Limit) {
        return Limit;
    }
    const auto Whole = static_cast<TCoord>(Value);
    return Whole < Value ? Whole + 1 : Whole;
}
TCoord FloorWithin(long double Value, TCoord Limit) {
    if (!(Value > -1)) {
        return -1;
    }
    if (Value >= Limit) {
        return Limit;
    }
    const auto Whole = static_cast<TCoord>(Value);
    return Whole > Value ? Whole - 1 : Whole;
}

// The rows of the ellipse inscribed in a rectangle: for row Y, the pixels
// whose centres lie inside, cut to -1 ... Limit so that the values always fit.
class TEllipseRows {
public:
    TEllipseRows(const TBounds& Rect, TCoord Limit)
        : Rect(Rect), Limit(Limit), CenterX((Rect.Left + Rect.Right) / 2),
          CenterY((Rect.Top + Rect.Bottom) / 2), RadiusX((Rect.Right - Rect.Left) / 2),
          RadiusY((Rect.Bottom - Rect.Top) / 2) {}

    TSpan Row(TCoord Y) const {
        if (Y < Rect.Top || Y >= Rect.Bottom) {
            return {};
        }
        const long double T = (Y + 0.5L - CenterY) / RadiusY;
        if (T * T > 1) {
            return {};
        }
        const long double Half = RadiusX * std::sqrt(1 - T * T);
        return {CeilWithin(CenterX - Half - 0.5L, Limit),
                FloorWithin(CenterX + Half - 0.5L, Limit)};
    }

private:
    TBounds Rect;
    TCoord Limit;
    long double CenterX, CenterY, RadiusX, RadiusY;
};

} // namespace

void EllipsePixels(const TPixels& P, TBounds Rect, bool HasFill, std::uint32_t Fill,
                   std::uint32_t Outline) {
    if (Rect.Right < Rect.Left) {
        std::swap(Rect.Left, Rect.Right);
    }
    if (Rect.Bottom < Rect.Top) {
        std::swap(Rect.Top, Rect.Bottom);
    }
    const auto Top = static_cast<TCoord>(std::clamp<long double>(Rect.Top, 0, P.Height));
    const auto Bottom = static_cast<TCoord>(std::clamp<long double>(Rect.Bottom, 0, P.Height));
    if (Top >= Bottom) {
        return;
    }
    const TEllipseRows Rows(Rect, P.Width);
    // Each row is worked out once and kept while it is a neighbour.
    TSpan Above = Rows.Row(Top - 1), Row = Rows.Row(Top);
    for (TCoord Y = Top; Y < Bottom; ++Y) {
        const TSpan Below = Rows.Row(Y + 1);
        if (Row.Low <= Row.High) {
            // Inner pixels have all four neighbours inside the ellipse.
            const TCoord InnerLow = std::max({Row.Low + 1, Above.Low, Below.Low});
            const TCoord InnerHigh = std::min({Row.High - 1, Above.High, Below.High});
            const TCoord Left = std::max<TCoord>(Row.Low, 0);
            const TCoord Right = std::min<TCoord>(Row.High, P.Width - 1);
            const auto Paint = [&](TCoord From, TCoord To, std::uint32_t Rgb) {
                From = std::max(From, Left);
                To = std::min(To, Right);
                if (From <= To) {
                    std::fill(&P.At(From, Y), &P.At(To, Y) + 1, Rgb);
                }
            };
            Paint(Left, InnerLow - 1, Outline);
            Paint(InnerHigh + 1, Right, Outline);
            if (HasFill) {
                Paint(InnerLow, InnerHigh, Fill);
            }
        }
        Above = Row;
        Row = Below;
    }
}

TRect FloodFillPixels(const TPixels& P, TCoord X, TCoord Y, std::uint32_t Target,
                      std::uint32_t Replacement) {
    if (!P.Contains(X, Y) || Target == Replacement || P.At(X, Y) != Target) {
        return {};
    }
    TRect Filled{X, Y, X + 1, Y + 1};
    // Runs of a row still to be looked at, each below or above a run of the
    // row it came from (Row - Down) that is filled already. Only where a run
    // reaches beyond the one it came from is the row it came from looked at
    // again, so each pixel is read only a few times.
    struct TRun {
        TCoord Row, Left, Right, Down;
    };
    std::vector<TRun> Runs{{Y, X, X, -1}, {Y + 1, X, X, 1}};
    while (!Runs.empty()) {
        const TRun From = Runs.back();
        Runs.pop_back();
        if (From.Row < 0 || From.Row >= P.Height) {
            continue;
        }
        std::uint32_t* Line = &P.At(0, From.Row);
        TCoord Left = From.Left;
        while (Left >= 0 && Line[Left] == Target) {
            Line[Left] = Replacement;
            --Left;
        }
        TCoord Next = From.Left + 1;
        if (Left < From.Left) {
            ++Left;
            if (Left < From.Left) {
                Runs.push_back({From.Row - From.Down, Left, From.Left - 1, -From.Down});
            }
        } else {
            while (Next <= From.Right && Line[Next] != Target) {
                ++Next;
            }
            Left = Next;
        }
        while (Next <= From.Right || Left < Next) {
            while (Next < P.Width && Line[Next] == Target) {
                Line[Next] = Replacement;
                ++Next;
            }
            Filled = {std::min(Filled.Left, Left), std::min(Filled.Top, From.Row),
                      std::max(Filled.Right, Next), std::max(Filled.Bottom, From.Row + 1)};
            Runs.push_back({From.Row + From.Down, Left, Next - 1, From.Down});
            if (Next - 1 > From.Right) {
                Runs.push_back({From.Row - From.Down, From.Right + 1, Next - 1, -From.Down});
            }
            ++Next;
            while (Next <= From.Right && Line[Next] != Target) {
                ++Next;
            }
            Left = Next;
        }
    }
    return Filled;
}
