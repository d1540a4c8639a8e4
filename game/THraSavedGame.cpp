// Saving the game to the one save slot and loading it back.
#include "Controls.h"
#include "Files.h"
#include "KrelvinaUnit.h"
#include "SaveFile.h"
#include "THra.h"
#include "Timer.h"

void THra::Ulozenie() {
    TSavedGame Game;
    Game.Obtiaznost = Obtiaznost;
    Game.X = Hrac->FX;
    Game.Y = Hrac->FY;
    for (int I = 0; I < LaneCount(); ++I) {
        auto& Lane = Game.Lanes.emplace_back();
        for (int J = 0; J < PoleAut[I]->Count(); ++J) {
            const TAuto& Car = Auto(I, J);
            Lane.push_back({Car.F, Car.SurX, Car.Rychlost});
        }
    }
    ReplaceSaveFile(EncodeSavedGame(Game));
}

void THra::Nacitanie() {
    if (!FileExists(SaveFileName)) {
        T->SetEnabled(true);
        return;
    }
    // Read and check everything before touching the running game.
    const TSavedGame Game =
        CheckSaveFileBytes(ReadFileBytes(SaveFileName), {C->Width(), C->Height(), PocetPruhov});

    T->SetEnabled(false);
    CS(clWhite);
    C->Canvas().Draw(0, 0, *Draha);
    Obtiaznost = Game.Obtiaznost;
    // Lifted, or the move would draw a line from the old corner.
    Hrac->PU();
    Hrac->SetXY(Game.X, Game.Y);
    Hrac->PD();
    PocetPruhov = static_cast<int>(Game.Lanes.size());
    MakeLanes();
    for (int I = 0; I < LaneCount(); ++I) {
        for (const TSavedCar& Saved : Game.Lanes[I]) {
            auto Car = std::make_unique<TAuto>(I, C);
            Car->F = Saved.F;
            Car->SurX = Saved.SurX;
            Car->Rychlost = Saved.Rychlost;
            PoleAut[I]->NewRobot(std::move(Car));
        }
    }
    // The loaded game shows at once, not only from the next tick.
    for (int I = 0; I < LaneCount(); ++I) {
        for (int J = 0; J < PoleAut[I]->Count(); ++J) {
            Auto(I, J).Nakresli();
        }
    }
    Hrac->Nakresli();
    T->SetEnabled(true);
}
