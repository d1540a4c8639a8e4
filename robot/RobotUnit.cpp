#include "RobotUnit.h"

#include "Application.h"
#include "Controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

TImage* MyImage = nullptr;

namespace {

// Headings beyond this are reduced with fmod: stepping by 360 would take too
// long there, and the last bits of such a heading carry no meaning anyway.
constexpr double StepwiseReductionLimit = 360.0 * 10000;
// Pixel coordinates are kept within this range, far outside any surface.
constexpr double PixelLimit = 4503599627370496.0; // 2^52

constexpr long double RadExtended = std::numbers::pi_v<long double> / 180;

TImage* FatalSearchFailure(const char* Message) {
    Application.MessageBox(Message, "", 0);
    // The program cannot go on: it ends as a failure.
    Application.Halt(1);
    return nullptr;
}

TImage* FindImage() {
    TForm* Form = Application.MainForm();
    if (!Form && !Application.Components().empty()) {
        Form = Application.Components().front();
    }
    if (!Form) {
        return FatalSearchFailure("vadná aplikácia - Robot nenašiel formulár");
    }
    for (TControl* Control : Form->Controls()) {
        if (auto* Image = dynamic_cast<TImage*>(Control)) {
            return Image;
        }
    }
    return FatalSearchFailure("vadná aplikácia - Robot nenašiel grafickú plochu");
}

TCanvas& Surface() {
    SetImage(nullptr);
    if (!MyImage) {
        throw std::logic_error("no drawing surface is bound");
    }
    return MyImage->Canvas();
}

// The sine and cosine of a heading in extended precision. Working them out
// costs more than the rest of a step, and a drawing turns to the same few
// headings again and again, so the last ones are remembered.
// The compilers' bit cast: the browser's C++ library has no std::bit_cast.
struct TTurn {
    std::uint64_t Heading; // the bits of the double
    long double Sin, Cos;
};

const TTurn& TurnOf(double Heading) {
    constexpr int Slots = 64;
    constexpr auto Work = [](std::uint64_t Bits) {
        const long double A = __builtin_bit_cast(double, Bits) * RadExtended;
        return TTurn{Bits, std::sin(A), std::cos(A)};
    };
    static std::array<TTurn, Slots> Turns = [&] {
        std::array<TTurn, Slots> Zero;
        Zero.fill(Work(0));
        return Zero;
    }();
    const auto Bits = __builtin_bit_cast(std::uint64_t, Heading);
    TTurn& Slot = Turns[(Bits * 0x9E3779B97F4A7C15ull) >> 58];
    if (Slot.Heading != Bits) {
        Slot = Work(Bits);
    }
    return Slot;
}

// A NaN position has no pixel: whatever would be drawn there is skipped.
bool HasPixel(double X, double Y) {
    return !std::isnan(X) && !std::isnan(Y);
}

// A line is cut to this square around the surface before its ends become
// whole pixels, so that it keeps its direction however far its ends lie.
constexpr long double LineReach = PixelLimit;

// The nearest whole number, exact in a double; an infinite value stands for
// the farthest finite one.
double Whole(double Value) {
    return std::nearbyint(
        std::clamp(Value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()));
}

struct TSegment {
    long double X1, Y1, X2, Y2;
};

// Cuts the segment to |x|, |y| <= LineReach (Liang and Barsky); false when
// none of it lies inside.
bool ClipToReach(TSegment& S) {
    const long double Dx = S.X2 - S.X1, Dy = S.Y2 - S.Y1;
    long double Enter = 0, Leave = 1;
    const std::pair<long double, long double> Sides[] = {{-Dx, S.X1 + LineReach},
                                                         {Dx, LineReach - S.X1},
                                                         {-Dy, S.Y1 + LineReach},
                                                         {Dy, LineReach - S.Y1}};
    for (const auto& [Toward, Room] : Sides) {
        if (Toward == 0) {
            if (Room < 0) {
                return false;
            }
        } else if (Toward < 0) {
            Enter = std::max(Enter, Room / Toward);
        } else {
            Leave = std::min(Leave, Room / Toward);
        }
    }
    if (Enter > Leave) {
        return false;
    }
    const TSegment Whole = S;
    const auto Cut = [](long double Value) {
        return std::clamp(std::nearbyint(Value), -LineReach, LineReach);
    };
    if (Enter > 0) {
        S.X1 = Cut(Whole.X1 + Enter * Dx);
        S.Y1 = Cut(Whole.Y1 + Enter * Dy);
    }
    if (Leave < 1) {
        S.X2 = Cut(Whole.X1 + Leave * Dx);
        S.Y2 = Cut(Whole.Y1 + Leave * Dy);
    }
    return true;
}

} // namespace

long long RoundToPixel(double Value) {
    return static_cast<long long>(std::clamp(std::nearbyint(Value), -PixelLimit, PixelLimit));
}

void SetImage(TImage* Image) {
    if (MyImage) {
        return;
    }
    if (!Image) {
        Image = FindImage();
        if (!Image) {
            return;
        }
    }
    TCanvas& Canvas = Image->Canvas();
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.FillRect(Image->ClientRect());
    if (Image->Owner()) {
        Image->Owner()->DoubleBuffered = true;
    }
    MyImage = Image;
}

void CS(TColor NewColor) {
    TCanvas& Canvas = Surface();
    Canvas.Brush.Color = NewColor;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.FillRect(MyImage->ClientRect());
}

TRobot::TRobot() {
    SetImage(nullptr);
    const TImage* Image = MyImage;
    const double Width = Image ? Image->Width() : 0;
    const double Height = Image ? Image->Height() : 0;
    FX = Width / 2;
    FY = Height / 2;
    FPC = clBlack;
    FPW = 1;
    FDown = true;
}

TRobot::TRobot(double NewX, double NewY, double Angle) {
    SetImage(nullptr);
    FX = NewX;
    FY = NewY;
    FH = Angle;
    FPC = clBlack;
    FPW = 1;
    FDown = true;
}

void TRobot::FD(double D) {
    const TTurn& Turn = TurnOf(FH);
    const double NewX = static_cast<double>(FX + Turn.Sin * D);
    const double NewY = static_cast<double>(FY - Turn.Cos * D);
    SetXY(NewX, NewY);
}

void TRobot::RT(double Angle) {
    SetH(FH + Angle);
}

void TRobot::LT(double Angle) {
    SetH(FH - Angle);
}

void TRobot::SetH(double Angle) {
    FH = Angle;
    if (std::isinf(FH)) {
        FH = 0;
    } else if (std::fabs(FH) > StepwiseReductionLimit) {
        FH = std::fmod(FH, 360.0);
    }
    while (FH < 0) {
        FH = FH + 360;
    }
    while (FH >= 360) {
        FH = FH - 360;
    }
}

void TRobot::SetXY(double NewX, double NewY) {
    if (!FDown) {
        MoveXY(NewX, NewY);
        return;
    }
    TCanvas& Canvas = Surface();
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Pen.Color = FPC;
    Canvas.Pen.Style = TPenStyle::psSolid;
    Canvas.Pen.Width = FPW;
    TSegment Line{Whole(FX), Whole(FY), Whole(NewX), Whole(NewY)};
    if (HasPixel(FX, FY) && HasPixel(NewX, NewY) && ClipToReach(Line)) {
        Canvas.Line(static_cast<TCoord>(Line.X1), static_cast<TCoord>(Line.Y1),
                    static_cast<TCoord>(Line.X2), static_cast<TCoord>(Line.Y2));
    }
    FX = NewX;
    FY = NewY;
}

void TRobot::SetX(double NewX) {
    SetXY(NewX, FY);
}

void TRobot::SetY(double NewY) {
    SetXY(FX, NewY);
}

void TRobot::MoveXY(double NewX, double NewY) {
    FX = NewX;
    FY = NewY;
    TCanvas& Canvas = Surface();
    if (HasPixel(FX, FY)) {
        Canvas.MoveTo(RoundToPixel(FX), RoundToPixel(FY));
    }
}

void TRobot::PU() {
    FDown = false;
}

void TRobot::PD() {
    FDown = true;
}

void TRobot::SetPen(bool Down) {
    if (Down) {
        PD();
    } else {
        PU();
    }
}

void TRobot::SetPC(TColor NewColor) {
    FPC = NewColor;
}

void TRobot::SetPW(int NewWidth) {
    FPW = NewWidth;
}

void TRobot::Point(double NewWidth) {
    // Worked out in extended precision, exact for every width a TCoord holds
    // and without overflow for any other.
    const long double Rounded = Whole(std::fabs(NewWidth));
    long double W = std::isnan(Rounded) ? 0 : Rounded;
    if (W == 0) {
        W = FPW;
    }
    const long double R1 = std::trunc((W + 1) / 2);
    const long double R2 = W - R1 + 1;
    TCanvas& Canvas = Surface();
    Canvas.Brush.Color = FPC;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Pen.Color = FPC;
    Canvas.Pen.Style = TPenStyle::psSolid;
    Canvas.Pen.Width = 1;
    // A dot has no direction to keep, so an infinite position reaches nothing.
    if (std::isfinite(FX) && std::isfinite(FY)) {
        const long double X = std::nearbyint(FX), Y = std::nearbyint(FY);
        Canvas.Ellipse(X - R1, Y - R1, X + R2, Y + R2);
    }
}

void TRobot::Text(const std::string& NewText) {
    TCanvas& Canvas = Surface();
    Canvas.Font.Color = FPC;
    Canvas.Brush.Style = TBrushStyle::bsClear;
    if (HasPixel(FX, FY)) {
        Canvas.TextOut(RoundToPixel(FX), RoundToPixel(FY), NewText);
    }
}

void TRobot::Towards(double AnyX, double AnyY) {
    const double Dx = AnyX - FX;
    const double Dy = FY - AnyY;
    double Angle = 0;
    if (Dy == 0) {
        Angle = Dx < 0 ? 270 : Dx > 0 ? 90 : 0;
    } else if (Dy > 0) {
        Angle = Dx >= 0 ? std::atan(Dx / Dy) * Deg : 360 - std::atan(-Dx / Dy) * Deg;
    } else {
        Angle = Dx >= 0 ? 180 - std::atan(-Dx / Dy) * Deg : std::atan(Dx / Dy) * Deg + 180;
    }
    SetH(Angle);
}

void TRobot::Fill(TColor NewColor) {
    TCanvas& Canvas = Surface();
    Canvas.Brush.Color = NewColor;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    if (!HasPixel(FX, FY)) {
        return;
    }
    const long long X = RoundToPixel(FX), Y = RoundToPixel(FY);
    const TColor Under = Canvas.Pixel(X, Y);
    Canvas.FloodFill(X, Y, Under, TFillStyle::fsSurface);
}

double TRobot::Dist(double AnyX, double AnyY) {
    return std::sqrt((AnyX - FX) * (AnyX - FX) + (AnyY - FY) * (AnyY - FY));
}

bool TRobot::IsNear(double AnyX, double AnyY) {
    return (AnyX - FX) * (AnyX - FX) + (AnyY - FY) * (AnyY - FY) < 100;
}

void TRobot::Draw() {
    Point(0);
}
