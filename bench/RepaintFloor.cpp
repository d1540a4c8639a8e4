// The floor window alone, for bench/game_cpu.sh to measure next to the game.
#include "FloorWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    TFloorWindow Floor;
    Floor.Form.Show();
    Floor.Timer.SetEnabled(true);
    return App.exec();
}
