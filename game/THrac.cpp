#include "THrac.h"

#include "Controls.h"
#include "KrelvinaUnit.h"

namespace {

constexpr int Side = 30;
constexpr double FillSeedDistance = 15;

} // namespace

THrac::THrac(TImage* G) : TRobot(TZeroed{}) {
    C = G;
    SetX(G->Width() / 2 - Side / 2);
    SetY(G->Height());
    DX = KrokH;
    DY = KrokH;
    Strana = Side;
}

void THrac::Nakresli() {
    // Going out to the fill seed and back along the diagonal is not exact in
    // floating point; the corner must stay on its whole pixel.
    const double CornerX = FX, CornerY = FY;
    PD();
    SetPW(2);
    SetPC(clBlack);
    SetH(0);
    for (int I = 0; I < 4; ++I) {
        FD(Strana);
        RT(90);
    }
    PU();
    SetH(45);
    FD(FillSeedDistance);
    Fill(clYellow);
    MoveXY(CornerX, CornerY);
    SetH(0);
    PD();
}

void THrac::ZmenSmer(const std::string& D) {
    const int W = C->Canvas().Width();
    const int H = C->Canvas().Height();
    if (D == "hore" && FY - DY > 0) {
        SetY(FY - DY);
    } else if (D == "dole" && FY + DY < H) {
        SetY(FY + DY);
    } else if (D == "vlavo" && FX - DX > 0) {
        SetX(FX - DX);
    } else if (D == "vpravo" && FX + DX + Strana < W) {
        SetX(FX + DX);
    }
}

bool THrac::Ciel() const {
    return FY - Strana <= 0;
}
