#pragma once

#include "Controls.h"
#include "Timer.h"

// The least a running game can cost: a window of the game's size whose
// image control changes two car-sized areas every 20 ms, shown the way the
// game window shows its picture, with no game behind it.
class TFloorWindow {
public:
    static constexpr int Width = 500;
    static constexpr int Height = 600;

    TFloorWindow() {
        TCanvas& Canvas = Image.Canvas();
        Canvas.Brush.Color = clSilver;
        Canvas.FillRect(Image.ClientRect());
        Timer.OnTimer = [this] { Tick(); };
    }

    TForm Form{"Krelvina hra", Width, Height};
    TImage Image{&Form, 0, 0, Width, Height};
    TTimer Timer{20};

private:
    static constexpr int CarWidth = 94;
    static constexpr int CarHeight = 57;
    int Step = 0;

    void Tick() {
        TCanvas& Canvas = Image.Canvas();
        Step = (Step + 5) % (Width - CarWidth);
        // Only the two areas change, in a colour of their own each tick.
        Canvas.Brush.Color = Step % 2 ? clBlack : clSilver;
        Canvas.FillRect({Step, 100, Step + CarWidth, 100 + CarHeight});
        const int Left = Width - CarWidth - Step;
        Canvas.FillRect({Left, 400, Left + CarWidth, 400 + CarHeight});
    }
};
