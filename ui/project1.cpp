// Start-up: the command line, the game folder, the menu, then the rules window, hidden, and the
// saved game offered on the browser's page; the game window is made when the first game starts.
// The program ends when the menu is closed.
#include "Application.h"
#include "CommandLine.h"
#include "Console.h"
#include "DisplayScale.h"
#include "GameFolder.h"
#include "IconDrawing.h"
#include "PageFiles.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

namespace {

// The data files installed with the program, found from the program's own
// folder (share/krelvina beside it, or that folder itself on Windows), so a
// moved installation still finds them.
std::string InstalledDataFolder() {
    const QDir Program(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(Program.filePath(QStringLiteral(KRELVINA_DATA_FROM_PROGRAM)))
        .toStdString();
}

// The player's own data folder; empty where the system has none.
std::string OwnDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // Before Qt starts, which would need a display.
    const TCommandLineAnswer Answer = ReadCommandLine({argv + 1, argv + argc});
    if (Answer.Action != TCommandLineAction::Play) {
        UseStartingConsole();
        std::fputs(Answer.Out.c_str(), stdout);
        std::fputs(Answer.Error.c_str(), stderr);
        return Answer.ExitCode;
    }
    // The game window is the largest: the scale is the one it fits at.
    const std::unique_ptr<QApplication> App =
        StartAtWholeScale(argc, argv, {TForm2::Width, TForm2::Height});
    // Names the player's own data folder, whatever the program file is called.
    QApplication::setApplicationName(QStringLiteral("krelvina"));
    // Drawn rather than read from files: decoding them would cost the start
    // more than the drawing.
    QIcon Icon;
    for (const int Size : IconDrawing::Sizes) {
        Icon.addPixmap(QPixmap::fromImage(IconDrawing::Picture(Size)));
    }
    // Every window shows the application's icon.
    QApplication::setWindowIcon(Icon);
    ChooseGameFolder(OwnDataFolder(), InstalledDataFolder());
    Form1 = Application.CreateForm<TForm1>();
    Form3 = Application.CreateForm<TForm3>();
    // In the browser the player carries the saved game to and from the disk.
    OfferFileOnPage(SaveFileName, TakeInSavedGame);
    return Application.Run();
}
