#include "RobotUnit.h"

#include "Application.h"
#include "Controls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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
    Application.Halt(0);
    return nullptr;
}

TImage* FindImage() {
    TForm* Form = Application.MainForm;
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

// A NaN position has no pixel: whatever would be drawn there is skipped.
bool HasPixel(double X, double Y) {
    return !std::isnan(X) && !std::isnan(Y);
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
    const long double A = FH * RadExtended;
    const double NewX = static_cast<double>(FX + std::sin(A) * D);
    const double NewY = static_cast<double>(FY - std::cos(A) * D);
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
    if (HasPixel(FX, FY) && HasPixel(NewX, NewY)) {
        Canvas.Line(RoundToPixel(FX), RoundToPixel(FY), RoundToPixel(NewX), RoundToPixel(NewY));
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
    const double Rounded = std::nearbyint(std::fabs(NewWidth));
    long long W = std::isnan(Rounded) ? 0 : static_cast<long long>(std::min(Rounded, PixelLimit));
    if (W == 0) {
        W = FPW;
    }
    const long long R1 = (W + 1) / 2;
    const long long R2 = W - R1 + 1;
    TCanvas& Canvas = Surface();
    Canvas.Brush.Color = FPC;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Pen.Color = FPC;
    Canvas.Pen.Style = TPenStyle::psSolid;
    Canvas.Pen.Width = 1;
    if (HasPixel(FX, FY)) {
        const long long X = RoundToPixel(FX), Y = RoundToPixel(FY);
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
