#include "GameFolder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty while every file is read from the working directory.
std::string InstalledDataFolder;
std::optional<TFolderFailure> Failure;

const std::string* const GameFiles[] = {&RoadPicture, &LightPicture, &RulesText, &SaveFileName};

bool IsFile(const fs::path& Path) {
    std::error_code Ignored;
    return fs::is_regular_file(Path, Ignored);
}

} // namespace

std::string ChooseGameFolder(const std::string& OwnFolder, const std::string& InstalledFolder) {
    InstalledDataFolder.clear();
    Failure.reset();
    std::error_code Error;
    if (std::ranges::any_of(GameFiles, [](const std::string* Name) { return IsFile(*Name); })) {
        return fs::current_path(Error).string();
    }
    InstalledDataFolder = InstalledFolder;
    if (OwnFolder.empty()) {
        Failure = TFolderFailure{OwnFolder, ENOENT};
        return fs::current_path(Error).string();
    }
    fs::create_directories(OwnFolder, Error);
    if (!Error) {
        fs::current_path(OwnFolder, Error);
    }
    if (Error) {
        Failure = TFolderFailure{OwnFolder, Error.value()};
    }
    return fs::current_path(Error).string();
}

const TFolderFailure* OwnFolderFailure() {
    return Failure ? &*Failure : nullptr;
}

std::string DataFilePath(const std::string& Name) {
    if (InstalledDataFolder.empty() || IsFile(Name)) {
        return Name;
    }
    const fs::path Installed = fs::path(InstalledDataFolder) / Name;
    return IsFile(Installed) ? Installed.string() : Name;
}
