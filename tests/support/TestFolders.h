#pragma once

#include <filesystem>
#include <string>

// A fresh, empty folder that is removed, with all in it, when this goes. The
// working directory is put back as it was found, whatever the test did with
// it: a folder cannot be removed while it is the working directory on
// Windows, and the next test must not start in a folder that is gone.
class TTestFolder {
public:
    enum class TUse {
        Apart,           // the working directory stays where it is
        WorkingDirectory // the working directory while this lives
    };

    explicit TTestFolder(std::filesystem::path Folder, TUse Use = TUse::Apart);
    ~TTestFolder();
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::filesystem::path& Path() const { return Folder; }

private:
    std::filesystem::path Home;
    std::filesystem::path Folder;
};

// A test folder that holds fresh copies of the game's data files, taken from
// DataFiles, and is the working directory while this lives, as the game's
// folder is when the program runs.
class TDataFolder {
public:
    TDataFolder(std::filesystem::path Folder, const std::filesystem::path& DataFiles);

    const std::filesystem::path& Path() const { return Folder.Path(); }

private:
    TTestFolder Folder;
};

// A folder of this process in the temporary folder, named for what uses it
// (UTF-8, Slovak letters included).
std::filesystem::path ProcessFolder(const std::string& Purpose);
