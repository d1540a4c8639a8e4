/*
 * Runs one motorway game on the image's canvas. Each Tik repaints the road, may let a car in,
 * moves and draws the cars, tests for a collision, draws the player, drops the cars that have left
 * and finally tests for a win. The canvas is shared state and not just output: Kolizia reads its
 * pixels, so the drawing order decides what counts as a hit.
 */
#include "THra.h"

#include "Application.h"
#include "Controls.h"
#include "KrelvinaUnit.h"
#include "Random.h"
#include "Timer.h"

namespace {

// One tick in this many lets a car try to enter.
constexpr int EntryOdds = 20;

constexpr int Won = 1;
constexpr int Lost = 0;

bool IsDirection(const std::string& D) {
    return D == "hore" || D == "dole" || D == "vlavo" || D == "vpravo";
}

} // namespace

THra::THra(TImage* G, const std::string& D, int Ob, TTimer* TT) : C(G), T(TT) {
    SetImage(C);
    CS(clWhite);
    Obtiaznost = Ob;
    Draha = std::make_unique<TBitmap>();
    Draha->LoadFromFile(DataFilePath(D));
    C->Canvas().Draw(0, 0, *Draha);
    // Difficulties outside 0 to 2 keep the lane count already in force. MakeLanes reads the
    // result, so this has to come first.
    PocetPruhov = LaneCountFor(Obtiaznost, PocetPruhov);
    MakeLanes();
    Hrac = std::make_unique<THrac>(C);
    Hrac->Nakresli();
}

THra::~THra() = default;

void THra::MakeLanes() {
    // Destroys the old lanes with their cars, so references obtained from Auto are dead
    // afterwards.
    PoleAut.clear();
    for (int I = 0; I < PocetPruhov; ++I) {
        PoleAut.push_back(std::make_unique<TLane>());
    }
}

// GetRobot gives nullptr for an erased or out-of-range entry, so J must be below Count and the
// entry not erased since the last Compact.
TAuto& THra::Auto(int I, int J) const {
    return *PoleAut[I]->GetRobot(J);
}

void THra::PridajAuto(int Pruh) {
    TLane& Lane = *PoleAut[Pruh];
    bool Pomocne = true;
    for (int J = 0; J < Lane.Count(); ++J) {
        if (!Auto(Pruh, J).NaCeste()) {
            Pomocne = false;
        }
    }
    // One car still crossing the entry edge turns the newcomer away; nothing is queued.
    if (!Pomocne) {
        return;
    }
    auto New = std::make_unique<TAuto>(Pruh, C);
    // Each call can only lower the new car's speed or leave it, so it ends up slow enough for the
    // whole lane.
    for (int J = 0; J < Lane.Count(); ++J) {
        New->AbyNenarazil(Auto(Pruh, J));
    }
    Lane.NewRobot(std::move(New));
}

void THra::Tik() {
    CS(clWhite);
    C->Canvas().Draw(0, 0, *Draha);
    if (Random(EntryOdds) == 0) {
        PridajAuto(Random(LaneCount()));
    }
    for (int I = 0; I < LaneCount(); ++I) {
        for (int J = 0; J < PoleAut[I]->Count(); ++J) {
            Auto(I, J).Tik();
            Auto(I, J).Nakresli();
        }
    }
    // Tested while the canvas holds the road and cars but not yet the player, whose own black
    // outline would otherwise count as a hit.
    if (Kolizia()) {
        Koniec(Lost);
    }
    Hrac->Nakresli();
    for (int I = 0; I < LaneCount(); ++I) {
        TLane& Lane = *PoleAut[I];
        // Erasing leaves an empty entry, so J still matches the remaining cars; Compact must close
        // the gaps before the next Tik dereferences them.
        for (int J = 0, Count = Lane.Count(); J < Count; ++J) {
            if (Auto(I, J).Mimo()) {
                Lane.EraseRobot(J);
            }
        }
        Lane.Compact();
    }
    Ciel();
}

void THra::Smer(const std::string& D) {
    if (IsDirection(D)) {
        Hrac->ZmenSmer(D);
    }
    Hrac->Nakresli();
}

void THra::Ciel() {
    if (Hrac->Ciel()) {
        Koniec(Won);
    }
}

void THra::Koniec(int I) {
    T->SetEnabled(false);
    Application.MessageBox(I == Won ? "Vyhral/a si" : "Prehral/a si. Zrazilo ťa auto!",
                           "Koniec hry", 0);
}

bool THra::Kolizia() {
    const double X = Hrac->FX, Y = Hrac->FY;
    const int S = Hrac->Strana;
    const TCanvas& Canvas = C->Canvas();
    const auto Hits = [&](double PX, double PY) {
        const TColor Colour = Canvas.Pixel(RoundToPixel(PX), RoundToPixel(PY));
        return Colour != Farbac && Colour != clNoPixel;
    };
    // (X, Y) is the bottom left corner, so the four tests walk the bottom, left, top and right
    // sides. Only the outline is sampled, not the inside.
    for (int P = 0; P <= S; ++P) {
        if (Hits(X + P, Y) || Hits(X, Y - P) || Hits(X + P, Y - S) || Hits(X + S, Y - P)) {
            return true;
        }
    }
    return false;
}

// Leaves the lanes empty and the player and road null, so Tik and Smer must not be called
// afterwards.
void THra::Ukonci() {
    for (const auto& Lane : PoleAut) {
        for (int J = 0, Count = Lane->Count(); J < Count; ++J) {
            Lane->EraseRobot(J);
        }
        Lane->Compact();
    }
    Hrac.reset();
    Draha.reset();
}
