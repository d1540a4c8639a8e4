// Start-up: the menu, then the game window and the rules window, hidden;
// the program ends when the menu is closed.
#include "Application.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    Form1 = Application.CreateForm<TForm1>();
    Form2 = Application.CreateForm<TForm2>();
    Form3 = Application.CreateForm<TForm3>();
    return Application.Run();
}
