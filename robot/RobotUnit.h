#pragma once

#include "Colors.h"

#include <numbers>
#include <string>

class TImage;

// Degrees to radians and back.
constexpr double Rad = std::numbers::pi / 180;
constexpr double Deg = 180 / std::numbers::pi;

// The image control whose picture every robot draws on; bound once per run.
extern TImage* MyImage;

// Binds the drawing surface unless one is bound already. With nullptr it
// looks for the first image control of the main window (or of the first
// window); finding none is fatal: a message, then the program ends.
void SetImage(TImage* Image);
// Clears the whole surface to NewColor, binding it first if need be.
void CS(TColor NewColor);

// The pixel coordinate of a position: nearest integer, halves to even.
long long RoundToPixel(double Value);

// A turtle: a position, a heading in degrees (0 up, growing clockwise) and a
// pen. Every operation is virtual, and the ones built on others call them
// through the object, so an override is seen by all of its users.
class TRobot {
public:
    // Starts in the middle of the surface, heading up, pen down, black, width 1.
    TRobot();
    TRobot(double NewX, double NewY, double Angle);
    virtual ~TRobot() = default;
    TRobot(const TRobot&) = delete;
    TRobot& operator=(const TRobot&) = delete;

    virtual void FD(double D);
    virtual void RT(double Angle);
    virtual void LT(double Angle);
    virtual void SetH(double Angle);
    virtual void SetXY(double NewX, double NewY);
    virtual void SetX(double NewX);
    virtual void SetY(double NewY);
    virtual void MoveXY(double NewX, double NewY);
    virtual void PU();
    virtual void PD();
    virtual void SetPen(bool Down);
    virtual void SetPC(TColor NewColor);
    virtual void SetPW(int NewWidth);
    virtual void Point(double NewWidth);
    virtual void Text(const std::string& NewText);
    virtual void Towards(double AnyX, double AnyY);
    virtual void Fill(TColor NewColor);
    virtual double Dist(double AnyX, double AnyY);
    virtual bool IsNear(double AnyX, double AnyY);
    virtual void Draw();

    double FX = 0;
    double FY = 0;
    double FH = 0;
    bool FDown = false;
    TColor FPC = clBlack;
    int FPW = 0;
    // Part of the robot's defined fields, though nothing in the game reads
    // or sets it.
    int Value = 0;

protected:
    // For a subclass that starts from all-zero fields: binds nothing, sets nothing.
    struct TZeroed {};
    explicit TRobot(TZeroed) {}
};
