#pragma once

#include "RobotUnit.h"

#include <string>

class TImage;

// The player: a yellow square with a black outline whose bottom-left corner
// is the robot's position. It starts at the middle of the bottom edge.
class THrac : public TRobot {
public:
    // Places the square; draws nothing. The surface must be bound already.
    explicit THrac(TImage* G);

    void Nakresli();
    // "hore", "dole", "vlavo" or "vpravo": one step, if it stays inside the
    // limits; any other text moves nothing.
    void ZmenSmer(const std::string& D);
    // The square's top edge has reached the top of the image.
    bool Ciel() const;

    int DX = 0;
    int DY = 0;
    TImage* C = nullptr; // not owned
    int Strana = 0;
};
