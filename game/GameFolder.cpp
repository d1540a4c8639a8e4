/*
 * Picks the folder the game runs in and resolves data file names against it. ChooseGameFolder may
 * change the process's working directory and records its outcome in two variables that the other
 * functions only read, so call it first.
 */
#include "GameFolder.h"

#include "Utf8Paths.h"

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
    // With an error code the check doesn't throw; a path that can't be examined counts as no file.
    std::error_code Ignored;
    return fs::is_regular_file(Path, Ignored);
}

std::string WorkingDirectory() {
    std::error_code Ignored;
    return Utf8Of(fs::current_path(Ignored));
}

} // namespace

std::string ChooseGameFolder(const std::string& OwnFolder, const std::string& InstalledFolder) {
    InstalledDataFolder.clear();
    Failure.reset();
    if (std::any_of(std::begin(GameFiles), std::end(GameFiles),
                    [](const std::string* Name) { return IsFile(PathOf(*Name)); })) {
        return WorkingDirectory();
    }
    // Set before the own folder is tried, so installed data is found even if that fails.
    InstalledDataFolder = InstalledFolder;
    if (OwnFolder.empty()) {
        Failure = TFolderFailure{OwnFolder, ENOENT};
        return WorkingDirectory();
    }
    std::error_code Error;
    fs::create_directories(PathOf(OwnFolder), Error);
    if (!Error) {
        fs::current_path(PathOf(OwnFolder), Error);
    }
    // A failure of either step leaves the working directory unchanged.
    if (Error) {
        Failure = TFolderFailure{OwnFolder, Error.value()};
    }
    return WorkingDirectory();
}

const TFolderFailure* OwnFolderFailure() {
    // Points into Failure, so the next ChooseGameFolder call invalidates it.
    return Failure ? &*Failure : nullptr;
}

std::string DataFilePath(const std::string& Name) {
    if (InstalledDataFolder.empty() || IsFile(PathOf(Name))) {
        return Name;
    }
    const fs::path Installed = PathOf(InstalledDataFolder) / PathOf(Name);
    return IsFile(Installed) ? Utf8Of(Installed) : Name;
}
