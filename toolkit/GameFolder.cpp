#include "GameFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString DataFolderBelowPrefix = QStringLiteral(KRELVINA_DATA_DESTINATION);

// Empty while every file is read from the working directory.
QString FallbackDataFolder;

} // namespace

std::string InstalledDataFolder() {
    const QDir Prefix(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    return QDir::cleanPath(Prefix.filePath(DataFolderBelowPrefix)).toStdString();
}

std::string ChooseGameFolder(const std::string& MarkerFile, const std::string& FallbackFolder) {
    FallbackDataFolder.clear();
    if (QFileInfo(QString::fromStdString(MarkerFile)).isFile()) {
        return QDir::currentPath().toStdString();
    }
    FallbackDataFolder = QString::fromStdString(FallbackFolder);
    const QString Own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a folder of its own the game still plays; only saving then
    // reports where it could not write.
    if (!Own.isEmpty() && QDir().mkpath(Own)) {
        QDir::setCurrent(Own);
    }
    return QDir::currentPath().toStdString();
}

std::string DataFilePath(const std::string& Name) {
    const QString Bare = QString::fromStdString(Name);
    if (FallbackDataFolder.isEmpty() || QFileInfo(Bare).isFile()) {
        return Name;
    }
    const QString Installed = QDir(FallbackDataFolder).filePath(Bare);
    return QFileInfo(Installed).isFile() ? Installed.toStdString() : Name;
}
