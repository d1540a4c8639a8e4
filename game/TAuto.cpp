#include "TAuto.h"

#include "Controls.h"
#include "KrelvinaUnit.h"
#include "Random.h"

#include <cmath>

namespace {

constexpr int ColourCount = 0x1000000;
constexpr int SlowestSpeed = 5;
constexpr int SpeedSpreadPerLevel = 5;

} // namespace

TAuto::TAuto(int Pruh, TImage* G) : TRobot() {
    F = Random(ColourCount);
    SetPC(F);
    Rychlost = Random(SpeedSpreadPerLevel * Obtiaznost) + SlowestSpeed;
    CisloPruhu = Pruh;
    C = G;
    SurX = DrivesRight() ? -SirkaA : G->Canvas().Width();
}

int TAuto::WheelLine() const {
    return VyskaP * CisloPruhu + FirstWheelLine;
}

void TAuto::Tik() {
    if (DrivesRight()) {
        SurX += Rychlost;
    } else {
        SurX -= Rychlost;
    }
}

bool TAuto::Mimo() const {
    return DrivesRight() ? SurX > C->Width() : SurX < -SirkaA;
}

bool TAuto::NaCeste() const {
    return DrivesRight() ? SurX > 0 : SurX < C->Canvas().Width() - SirkaA;
}

void TAuto::AbyNenarazil(const TAuto& Auto) {
    // A car that does not move never leaves, and there is nothing sensible to
    // match against. The game makes none and loading refuses them; only a
    // car set up by hand can be one.
    if (Auto.Rychlost <= 0) {
        return;
    }
    const int W = C->Canvas().Width();
    const double Remaining = DrivesRight() ? W - Auto.SurX : Auto.SurX + SirkaA;
    const double T = Remaining / Auto.Rychlost;
    if (Rychlost * T > W) {
        Rychlost = static_cast<int>(std::nearbyint(W / T - 0.5));
    }
}

void TAuto::Nakresli() {
    const double X0 = SurX;
    const double Y0 = WheelLine();
    // The wheels: black dots; their upper halves are painted over below.
    MoveXY(X0 + 20, Y0);
    PD();
    SetPC(clBlack);
    Point(20);
    MoveXY(X0 + 60, Y0);
    Point(20);
    PU();
    MoveXY(X0, Y0);
    PD();
    // The chassis.
    SetPW(5);
    SetPC(F);
    SetH(90);
    FD(80);
    // The body outline from the front bottom corner: up, back over the roof
    // and down, anticlockwise on screen.
    SetH(0);
    SetPW(3);
    struct TStroke {
        double Heading, Distance;
    };
    for (const TStroke Stroke :
         {TStroke{0, 20}, TStroke{-75.8, 20.615}, TStroke{-14.2, 20.615}, TStroke{-90, 30},
          TStroke{194.2, 20.615}, TStroke{-104.2, 20.615}, TStroke{180, 20}}) {
        SetH(Stroke.Heading);
        FD(Stroke.Distance);
    }
    // Fill the body from just inside its rear and front bottom corners.
    SetH(45);
    PU();
    FD(4);
    Fill(F);
    SetH(90);
    FD(70);
    Fill(F);
    // The tops of the wheels take the body colour.
    MoveXY(X0 + 20, Y0 - 10);
    Fill(F);
    MoveXY(X0 + 60, Y0 - 10);
    Fill(F);
}
