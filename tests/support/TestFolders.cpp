#include "TestFolders.h"

#include "GameFiles.h"
#include "Utf8Paths.h"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fs = std::filesystem;

namespace {

// Tests run side by side, each in a process of its own. Every process of a
// web build says it is number 42, so there Node.js's number for it is taken.
int ProcessNumber() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return process.pid; });
#else
    return getpid();
#endif
}

} // namespace

TTestFolder::TTestFolder(fs::path Folder, TUse Use)
    : Home(fs::current_path()), Folder(std::move(Folder)) {
    fs::remove_all(this->Folder);
    fs::create_directories(this->Folder);
    if (Use == TUse::WorkingDirectory) {
        fs::current_path(this->Folder);
    }
}

TTestFolder::~TTestFolder() {
    fs::current_path(Home);
    fs::remove_all(Folder);
}

TDataFolder::TDataFolder(fs::path Folder, const fs::path& DataFiles)
    : Folder(std::move(Folder), TTestFolder::TUse::WorkingDirectory) {
    for (const std::string& Name : {RoadPicture, LightPicture, RulesText}) {
        fs::copy_file(DataFiles / Name, Path() / Name);
    }
}

fs::path ProcessFolder(const std::string& Purpose) {
    return fs::temp_directory_path() /
           PathOf("krelvina-" + Purpose + "-" + std::to_string(ProcessNumber()));
}
