#include "GameFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty while every file is read from the working directory.
std::string InstalledDataFolder;

bool IsFile(const fs::path& Path) {
    std::error_code Ignored;
    return fs::is_regular_file(Path, Ignored);
}

} // namespace

std::string ChooseGameFolder(const std::string& OwnFolder, const std::string& InstalledFolder) {
    InstalledDataFolder.clear();
    std::error_code Error;
    if (IsFile(RoadPicture)) {
        return fs::current_path(Error).string();
    }
    InstalledDataFolder = InstalledFolder;
    // Without a folder of its own the game still plays; only saving then
    // reports where it could not write.
    if (!OwnFolder.empty()) {
        fs::create_directories(OwnFolder, Error);
        if (!Error) {
            fs::current_path(OwnFolder, Error);
        }
    }
    return fs::current_path(Error).string();
}

std::string DataFilePath(const std::string& Name) {
    if (InstalledDataFolder.empty() || IsFile(Name)) {
        return Name;
    }
    const fs::path Installed = fs::path(InstalledDataFolder) / Name;
    return IsFile(Installed) ? Installed.string() : Name;
}
