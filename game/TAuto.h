#pragma once

#include "RobotUnit.h"

class TImage;

// A car: drives along one lane at a whole number of pixels per tick, to the
// right in even lanes and to the left in odd ones.
class TAuto : public TRobot {
public:
    // A random colour, then a random speed by the difficulty; waits just
    // beyond the lane's entry edge. Nothing is drawn.
    TAuto(int Pruh, TImage* G);

    void Nakresli();
    void Tik();
    // Completely gone beyond the exit edge.
    bool Mimo() const;
    // Completely past the entry edge.
    bool NaCeste() const;
    // Slows this new car so that it cannot catch up with Auto, a car of the
    // same lane, before Auto has left the road.
    void AbyNenarazil(const TAuto& Auto);

    int SurX = 0; // left end; the car covers SurX ... SurX + SirkaA
    TColor F = clBlack;
    int CisloPruhu = 0;
    int Rychlost = 0;
    TImage* C = nullptr; // not owned

private:
    bool DrivesRight() const { return CisloPruhu % 2 == 0; }
    int WheelLine() const;
};
