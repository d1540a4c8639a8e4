// The least a running game can cost: a window of the game's size whose
// image control changes two car-sized areas every 20 ms, shown the way the
// game window shows its picture, with no game behind it. bench/game_cpu.sh
// measures it next to the game.
#include "Controls.h"
#include "Timer.h"

#include <QApplication>

namespace {

constexpr int Width = 500;
constexpr int Height = 600;
constexpr int CarWidth = 94;
constexpr int CarHeight = 57;
constexpr int TickMilliseconds = 20;

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    TForm Form("Krelvina hra", Width, Height);
    TImage Image(&Form, 0, 0, Width, Height);
    TCanvas& Canvas = Image.Canvas();
    Canvas.Brush.Color = clSilver;
    Canvas.FillRect(Image.ClientRect());
    Form.Show();

    int Step = 0;
    TTimer Timer(TickMilliseconds);
    Timer.OnTimer = [&] {
        Step = (Step + 5) % (Width - CarWidth);
        // Only the two areas change, in a colour of their own each tick.
        Canvas.Brush.Color = Step % 2 ? clBlack : clSilver;
        Canvas.FillRect({Step, 100, Step + CarWidth, 100 + CarHeight});
        const int Left = Width - CarWidth - Step;
        Canvas.FillRect({Left, 400, Left + CarWidth, 400 + CarHeight});
    };
    Timer.SetEnabled(true);
    return App.exec();
}
