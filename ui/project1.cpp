// Start-up. Until the main menu exists, the game window is the main window
// and a game at difficulty 1 starts at once.
#include "Application.h"
#include "unit2.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    TForm2 GameWindow;
    Form2 = &GameWindow;
    Application.MainForm = Form2;
    try {
        SetObtiaznost(1);
    } catch (const std::exception& Error) {
        // Without its road picture there is no game to show.
        Application.ShowException(Error);
        return 1;
    }
    return Application.Run();
}
