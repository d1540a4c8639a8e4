/*
 * Gives a test a scratch copy of the data files for as long as an object lives, and undoes it on
 * destruction.
 */
#include "DataFolder.h"

#include "GameFiles.h"

#include <unistd.h>

namespace fs = std::filesystem;

TDataFolder::TDataFolder(fs::path Folder, const fs::path& DataFiles)
    : Home(fs::current_path()), Folder(std::move(Folder)) {
    fs::remove_all(this->Folder);
    fs::create_directories(this->Folder);
    for (const std::string& Name : {RoadPicture, LightPicture, RulesText}) {
        fs::copy_file(DataFiles / Name, this->Folder / Name);
    }
    // Entered only after the copying, so a relative DataFiles still resolves against the old
    // directory.
    fs::current_path(this->Folder);
}

TDataFolder::~TDataFolder() {
    fs::current_path(Home);
    fs::remove_all(Folder);
}

fs::path ProcessFolder(const std::string& Purpose) {
    return fs::temp_directory_path() / ("krelvina-" + Purpose + "-" + std::to_string(getpid()));
}
