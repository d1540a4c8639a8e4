/*
 * Checks that files are written, replaced and read back byte for byte, and that failures name the
 * file and the cause. The tests work in a fresh folder that is also the working directory, so
 * short relative names reach the files in it. What was written is compared through a plain stream
 * and a listing of the folder as well as through the reading function under test. A table of
 * failing names drives one parameterised test, and further tests for Windows cover a file held
 * open and the mapping of system error numbers.
 */
#include "Files.h"

#include "Errors.h"
#include "FileErrors.h"
#include "NamedCases.h"
#include "TestFolders.h"
#include "Utf8Paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

// Every byte value, the ones that end or change text on Windows among them:
// 0x1A ends a file read as text, "\r\n" becomes "\n".
std::vector<std::uint8_t> EveryByte() {
    // The result has 261 bytes: 0 to 255 in order, then five more that put 0x1A before further
    // data and end in a zero, so that a reader stopping at either comes out short.
    std::vector<std::uint8_t> Bytes;
    for (int Value = 0; Value < 256; ++Value) {
        Bytes.push_back(static_cast<std::uint8_t>(Value));
    }
    Bytes.insert(Bytes.end(), {0x1A, '\r', '\n', 0x1A, 0});
    return Bytes;
}

// A folder of the test's own, named with Slovak letters as a player's folder
// may be, and made the working directory.
class TFilesTest : public testing::Test {
protected:
    TTestFolder Folder{ProcessFolder("súbory-Ťažká"), TTestFolder::TUse::WorkingDirectory};

    // Reads without ReadFileBytes, so that a change made alike in writing and reading cannot
    // cancel itself out. A file that cannot be opened gives no bytes.
    static std::vector<std::uint8_t> Written(const fs::path& Path) {
        std::ifstream File(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(File), {}};
    }
    // The order of a directory listing is unspecified; comparing the lists works because these
    // tests expect at most one entry. Folders inside are listed but not entered.
    std::vector<std::string> Entries() const {
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Folder.Path())) {
            Names.push_back(Utf8Of(Entry.path().filename()));
        }
        return Names;
    }
};

TEST_F(TFilesTest, EveryByteGoesThereAndBackUnchanged) {
    const std::string Name = "hra.dat";
    ReplaceFileBytes(Name, EveryByte());
    EXPECT_EQ(Written(Folder.Path() / Name), EveryByte());
    EXPECT_EQ(ReadFileBytes(Name), EveryByte());
}

TEST_F(TFilesTest, NamesWithSlovakLettersAreTheFilesOfThoseNames) {
    const std::string Name = "Hráčova uložená hra – ťažká.dat";
    const std::string InFolder = "priečinok Ľudovíta/" + Name;
    fs::create_directory(PathOf("priečinok Ľudovíta"));
    ReplaceFileBytes(InFolder, {1, 2, 3});
    EXPECT_TRUE(FileExists(InFolder));
    // A folder does not count as a file, though something of that name exists.
    EXPECT_FALSE(FileExists("priečinok Ľudovíta"));
    EXPECT_EQ(Written(Folder.Path() / PathOf(InFolder)), (std::vector<std::uint8_t>{1, 2, 3}));
    // The same file is read by its absolute path too, which has Slovak letters in the test
    // folder's own name as well.
    EXPECT_EQ(ReadFileBytes(Utf8Of(Folder.Path() / PathOf(InFolder))),
              (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(TFilesTest, ReplacingKeepsNoTemporaryFile) {
    ReplaceFileBytes("hra.dat", {1});
    // The second write meets an existing file and is longer than it, so appended or leftover bytes
    // would show in the comparison below.
    ReplaceFileBytes("hra.dat", {2, 2});
    EXPECT_EQ(ReadFileBytes("hra.dat"), (std::vector<std::uint8_t>{2, 2}));
    EXPECT_EQ(Entries(), std::vector<std::string>{"hra.dat"});
}

// One name that can be neither read nor written. Name also becomes the test's name through
// TCaseName: "in a missing folder" gives InAMissingFolder.
struct TFailureCase {
    const char* Name;
    // What stands in the working directory before.
    bool Folder;
    const char* File;
    TFileCause Cause;
    const char* ReadText;
    const char* WriteText;
};

const TFailureCase Failures[] = {
    {"a folder of that name", true, "hra.dat", TFileCause::Folder,
     "Súbor „hra.dat“ sa nedá prečítať: je to priečinok, nie súbor.",
     "Súbor „hra.dat“ sa nedá zapísať: je to priečinok, nie súbor."},
    {"in a missing folder", false, "chýba/hra.dat", TFileCause::Missing,
     "Súbor „chýba/hra.dat“ sa nedá prečítať: taký súbor neexistuje.",
     "Súbor „chýba/hra.dat“ sa nedá zapísať: taký súbor neexistuje."},
};

struct TFileFailureTest : TFilesTest, testing::WithParamInterface<TFailureCase> {};

TEST_P(TFileFailureTest, NamesTheFileAndTheCauseAndWritesNothing) {
    const TFailureCase& Case = GetParam();
    if (Case.Folder) {
        fs::create_directory(PathOf(Case.File));
    }
    // Listed after the case's folder is made, so that the folder belongs to the state that must
    // stay unchanged.
    const auto Before = Entries();
    try {
        ReadFileBytes(Case.File);
        ADD_FAILURE() << "read";
    } catch (const EInOutError& Error) {
        EXPECT_STREQ(Error.what(), Case.ReadText);
    }
    try {
        ReplaceFileBytes(Case.File, {1, 2});
        ADD_FAILURE() << "written";
    } catch (const EWriteError& Error) {
        EXPECT_EQ(Error.Cause, Case.Cause);
        EXPECT_STREQ(Error.what(), Case.WriteText);
    }
    // A failed write must leave no temporary file behind, nor create the folder that was missing.
    EXPECT_EQ(Entries(), Before);
}

INSTANTIATE_TEST_SUITE_P(Files, TFileFailureTest, testing::ValuesIn(Failures), TCaseName{});

#ifdef _WIN32

// A save over a file that another program holds open fails, with the cause
// and number that Windows gives, and the held file keeps its bytes.
TEST_F(TFilesTest, SaveOverAHeldFileGivesTheWindowsCause) {
    ReplaceFileBytes("hra.dat", {7});
    // A share mode of 0 refuses every other opening of the file, this process's own included,
    // until the handle is closed.
    const HANDLE Held = CreateFileW(L"hra.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(Held, INVALID_HANDLE_VALUE);
    try {
        ReplaceFileBytes("hra.dat", {8, 8});
        ADD_FAILURE() << "written";
    } catch (const EWriteError& Error) {
        // Either number is accepted, so the cause and text below are worked out from the number
        // reported instead of being fixed.
        EXPECT_TRUE(Error.ErrorNumber == ERROR_ACCESS_DENIED ||
                    Error.ErrorNumber == ERROR_SHARING_VIOLATION)
            << Error.ErrorNumber;
        EXPECT_EQ(Error.Cause, FileCauseOfWindowsError(Error.ErrorNumber));
        EXPECT_EQ(std::string(Error.what()),
                  CannotWriteText("hra.dat", Error.Cause, Error.ErrorNumber, -1, 0));
    }
    // Must come before the read below, which the held handle would refuse.
    CloseHandle(Held);
    EXPECT_EQ(ReadFileBytes("hra.dat"), std::vector<std::uint8_t>{7});
    EXPECT_EQ(Entries(), std::vector<std::string>{"hra.dat"});
}

TEST(TFileCauseTest, WindowsErrorsSayWhatErrnoValuesSay) {
    const std::pair<unsigned long, TFileCause> Cases[] = {
        {ERROR_FILE_NOT_FOUND, TFileCause::Missing},
        {ERROR_PATH_NOT_FOUND, TFileCause::Missing},
        {ERROR_ACCESS_DENIED, TFileCause::NoPermission},
        {ERROR_DISK_FULL, TFileCause::DiskFull},
        {ERROR_HANDLE_DISK_FULL, TFileCause::DiskFull},
        {ERROR_WRITE_PROTECT, TFileCause::ReadOnlyDisk},
        {ERROR_SHARING_VIOLATION, TFileCause::Other},
    };
    for (const auto& [Code, Cause] : Cases) {
        EXPECT_EQ(FileCauseOfWindowsError(Code), Cause) << Code;
    }
    // An unnamed cause shows Windows' own number.
    EXPECT_EQ(CannotWriteText("hra.dat", TFileCause::Other, ERROR_SHARING_VIOLATION, -1, 0),
              "Súbor „hra.dat“ sa nedá zapísať: chyba systému číslo 32.");
}

#endif

} // namespace
