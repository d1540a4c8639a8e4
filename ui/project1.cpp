// Start-up: the game folder, the menu, then the game window and the rules
// window, hidden; the program ends when the menu is closed.
#include "Application.h"
#include "GameFolder.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace {

// The road picture marks a folder that holds the game's data files.
const std::string RoadPicture = "draha.bmp";

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    // Names the player's own data folder, whatever the program file is called.
    QApplication::setApplicationName(QStringLiteral("krelvina"));
    QIcon Icon;
    const QDir IconSizes(QStringLiteral(":/krelvina"));
    for (const QString& Name : IconSizes.entryList()) {
        Icon.addFile(IconSizes.filePath(Name));
    }
    // Every window shows the application's icon.
    QApplication::setWindowIcon(Icon);
    ChooseGameFolder(RoadPicture, InstalledDataFolder());
    Form1 = Application.CreateForm<TForm1>();
    Form2 = Application.CreateForm<TForm2>();
    Form3 = Application.CreateForm<TForm3>();
    return Application.Run();
}
