#pragma once

#include "Bitmap.h"
#include "GameFolder.h"
#include "RobotGroupUnit.h"
#include "TAuto.h"
#include "THrac.h"

#include <memory>
#include <string>
#include <vector>

class TImage;
class TTimer;

// One lane's cars, front first.
using TLane = TRobotGroupOf<TAuto>;

// One game on the game window's image, driven from outside: the timer calls
// Tik, the keys call Smer, Ulozenie and Nacitanie. The timer's enabled flag
// is the game's running state.
class THra {
public:
    // Binds and clears the surface, loads and draws the road picture D (where
    // DataFilePath finds it: the game folder, else the installed data
    // folder), makes the lanes for difficulty Ob and draws the player.
    // Leaves TT alone.
    THra(TImage* G, const std::string& D, int Ob, TTimer* TT);
    ~THra();
    THra(const THra&) = delete;
    THra& operator=(const THra&) = delete;

    // Lets a new car into lane Pruh if every car there is past the entry edge.
    void PridajAuto(int Pruh);
    void Tik();
    void Smer(const std::string& D);
    // Ends the game as won when the player has reached the top.
    void Ciel();
    // Stops the timer and shows the result: 1 won, anything else lost.
    void Koniec(int I);
    // Something other than free road touches the player's outline.
    bool Kolizia();
    // Releases the cars, the player and the road picture.
    void Ukonci();
    // Writes the game to the save file, replacing the last save only once the
    // new one is complete. Raises EInOutError when it cannot.
    void Ulozenie();
    // Replaces the game with the saved one and lets it run. With no save file
    // it only lets the game run. A file that cannot be read or is refused
    // raises EInOutError and changes nothing, the timer included.
    void Nacitanie();

    // Car J of lane I.
    TAuto& Auto(int I, int J) const;

    TImage* C; // not owned
    std::unique_ptr<TBitmap> Draha;
    TColor Farbac = clSilver;
    std::vector<std::unique_ptr<TLane>> PoleAut; // one per lane
    std::unique_ptr<THrac> Hrac;
    TTimer* T; // not owned

private:
    int LaneCount() const { return static_cast<int>(PoleAut.size()); }
    void MakeLanes();
};
