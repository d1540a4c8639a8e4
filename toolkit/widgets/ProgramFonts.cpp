/*
 * Registers with Qt each .ttf file lying directly in the program's fonts folder; its subfolders
 * are not searched.
 */
#include "ProgramFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

void LoadProgramFonts() {
    const QDir Fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& Name : Fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(Fonts.filePath(Name));
    }
}
