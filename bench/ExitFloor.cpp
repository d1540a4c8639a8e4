// The least leaving a program can take: a Qt Widgets program with one
// window of the menu's size and nothing else, for bench/exit_time.py to time
// next to the game. Closing the window ends it with status 0. With --box, a
// box like the game's error report stands over the window, from a handler as
// the report does; its "Ukončiť program" ends the program with status 1,
// "Pokračovať" leaves the window alone.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {

constexpr int Width = 336;
constexpr int Height = 510;

void ShowReport(QWidget& Window) {
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Chyba"),
                    QStringLiteral("Súbor „draha.bmp“ sa nedá prečítať: taký súbor neexistuje."),
                    QMessageBox::NoButton, &Window);
    QPushButton* Continue = Box.addButton(QStringLiteral("Pokračovať"), QMessageBox::AcceptRole);
    QPushButton* Quit =
        Box.addButton(QStringLiteral("Ukončiť program"), QMessageBox::DestructiveRole);
    Quit->setAutoDefault(false);
    Box.setDefaultButton(Continue);
    Box.exec();
    if (Box.clickedButton() == Quit) {
        QApplication::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Krelvina"));
    Window.resize(Width, Height);
    Window.move(335, 86);
    Window.show();
    if (argc > 1 && std::strcmp(argv[1], "--box") == 0) {
        QTimer::singleShot(0, &Window, [&Window] { ShowReport(Window); });
    }
    return App.exec();
}
