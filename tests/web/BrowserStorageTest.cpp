// Saving in the browser: every file written is kept in the page's storage as
// well, where the next visit finds it, and a save the browser refuses leaves
// both the file and the kept copy as they were. Node.js runs these with the
// stand-in for the browser's storage in NodeTestHost.js.
#include "Errors.h"
#include "FileErrors.h"
#include "Files.h"
#include "NamedCases.h"
#include "TestFolders.h"
#include "Utf8Paths.h"

#include <algorithm>
#include <cstdint>
#include <emscripten.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace fs = std::filesystem;

// The store the program keeps its files in, as BrowserStorage.js names it.
EM_JS(int, KeptSize, (const char* Path), {
    const bytes = KrelvinaTestStorage.stored(KrelvinaStorage.database, KrelvinaStorage.store)
                      .get(UTF8ToString(Path));
    return bytes instanceof Uint8Array ? bytes.length : -1;
});
EM_JS(void, CopyKept, (const char* Path, std::uint8_t* Bytes), {
    HEAPU8.set(KrelvinaTestStorage.stored(KrelvinaStorage.database, KrelvinaStorage.store)
                   .get(UTF8ToString(Path)),
               Bytes);
});
EM_JS(int, KeptCount, (),
      { return KrelvinaTestStorage.stored(KrelvinaStorage.database, KrelvinaStorage.store).size; });
EM_JS(void, RefuseStorage, (const char* At, const char* Name),
      { KrelvinaTestStorage.refusal = {at : UTF8ToString(At), name : UTF8ToString(Name)}; });
EM_JS(void, AllowStorage, (), { KrelvinaTestStorage.refusal = null; });
EM_JS(void, ForgetStorage, (), {
    KrelvinaTestStorage.databases.clear();
    KrelvinaTestStorage.refusal = null;
});

using TBytes = std::vector<std::uint8_t>;

// What the storage keeps under the absolute path, if anything.
std::optional<TBytes> Kept(const fs::path& Path) {
    const std::string Name = Utf8Of(Path);
    const int Size = KeptSize(Name.c_str());
    if (Size < 0) {
        return std::nullopt;
    }
    TBytes Bytes(static_cast<std::size_t>(Size));
    CopyKept(Name.c_str(), Bytes.data());
    return Bytes;
}

class TBrowserStorageTest : public testing::Test {
protected:
    TTestFolder Folder{ProcessFolder("úložisko"), TTestFolder::TUse::WorkingDirectory};

    TBrowserStorageTest() { ForgetStorage(); }
    ~TBrowserStorageTest() override { ForgetStorage(); }

    std::vector<std::string> Entries() const {
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Folder.Path())) {
            Names.push_back(Utf8Of(Entry.path().filename()));
        }
        std::sort(Names.begin(), Names.end());
        return Names;
    }
};

// The page puts each kept file back at its key before the program starts,
// whatever the working directory then: the key is the file's one absolute
// path, so a save under another spelling replaces it.
TEST_F(TBrowserStorageTest, KeepsEachSaveUnderTheFilesAbsolutePath) {
    const TBytes Bytes{0, 0x1A, '\r', '\n', 0x80, 0xFF};
    ReplaceFileBytes("hra.dat", Bytes);
    EXPECT_EQ(Kept(Folder.Path() / "hra.dat"), Bytes);
    EXPECT_EQ(KeptCount(), 1);

    fs::create_directory("priečinok");
    ReplaceFileBytes("priečinok/../hra.dat", {7});
    EXPECT_EQ(Kept(Folder.Path() / "hra.dat"), TBytes{7});
    EXPECT_EQ(KeptCount(), 1);

    ReplaceFileBytes("uložená hra.dat", {1, 2});
    EXPECT_EQ(Kept(Folder.Path() / PathOf("uložená hra.dat")), (TBytes{1, 2}));
    EXPECT_EQ(KeptCount(), 2);
    EXPECT_EQ(ReadFileBytes("uložená hra.dat"), (TBytes{1, 2}));
}

struct TRefusalCase {
    const char* Name;
    // Where the browser refuses: opening its database, or storing.
    const char* At;
    const char* Refusal;
    TFileCause Cause;
};

const TRefusalCase Refusals[] = {
    {"StorageFull", "commit", "QuotaExceededError", TFileCause::StorageFull},
    {"PrivateWindow", "open", "SecurityError", TFileCause::StorageBlocked},
    {"StorageClosing", "open", "InvalidStateError", TFileCause::StorageBlocked},
    {"StorageBroken", "commit", "UnknownError", TFileCause::StorageFailed},
};

struct TBrowserRefusalTest : TBrowserStorageTest, testing::WithParamInterface<TRefusalCase> {};

TEST_P(TBrowserRefusalTest, FailsTheSaveAndKeepsTheOldOneEverywhere) {
    const TRefusalCase& Case = GetParam();
    ReplaceFileBytes("hra.dat", {1});
    RefuseStorage(Case.At, Case.Refusal);
    try {
        ReplaceFileBytes("hra.dat", {2, 2});
        ADD_FAILURE() << "saved";
    } catch (const EWriteError& Error) {
        EXPECT_EQ(Error.Cause, Case.Cause);
        EXPECT_EQ(std::string(Error.what()), CannotWriteText("hra.dat", Case.Cause, 0, -1, 0));
    }
    EXPECT_EQ(ReadFileBytes("hra.dat"), TBytes{1});
    EXPECT_EQ(Kept(Folder.Path() / "hra.dat"), TBytes{1});
    EXPECT_EQ(Entries(), std::vector<std::string>{"hra.dat"}) << "a temporary file was left";

    // Once the browser allows it again, the next save goes through.
    AllowStorage();
    ReplaceFileBytes("hra.dat", {3, 3, 3});
    EXPECT_EQ(ReadFileBytes("hra.dat"), (TBytes{3, 3, 3}));
    EXPECT_EQ(Kept(Folder.Path() / "hra.dat"), (TBytes{3, 3, 3}));
}

INSTANTIATE_TEST_SUITE_P(Browser, TBrowserRefusalTest, testing::ValuesIn(Refusals), TCaseName{});

} // namespace
