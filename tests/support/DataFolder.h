#pragma once

#include <filesystem>
#include <string>

// A folder that holds fresh copies of the game's data files, taken from
// DataFiles, and is the working directory while this lives, as the game's
// folder is when the program runs; it is removed afterwards and the working
// directory restored.
class TDataFolder {
public:
    TDataFolder(std::filesystem::path Folder, const std::filesystem::path& DataFiles);
    ~TDataFolder();
    TDataFolder(const TDataFolder&) = delete;
    TDataFolder& operator=(const TDataFolder&) = delete;

    const std::filesystem::path& Path() const { return Folder; }

private:
    std::filesystem::path Home;
    std::filesystem::path Folder;
};

// A folder of this process in the temporary folder, named for what uses it.
std::filesystem::path ProcessFolder(const std::string& Purpose);
