#include "GameFolder.h"

#include "Bitmap.h"
#include "Errors.h"
#include "Files.h"
#include "GameFixture.h"
#include "NamedCases.h"
#include "THra.h"
#include "TestFolders.h"
#include "Timer.h"
#include "Utf8Paths.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

namespace fs = std::filesystem;

const std::string Road = "draha.bmp";
const std::string Light = "semafor.bmp";
const std::string Rules = "pravidla.txt";
const std::string Save = "ulozenahra.dat";

enum class TPlace { Start, Own, Installed, Nowhere };

struct TFolderCase {
    const char* Name;
    std::set<std::string> InStart, InOwn, InInstalled;
    TPlace Folder;
    // Where each of the three data files is read from.
    TPlace RoadFrom, LightFrom, RulesFrom;
};

// Every test starts in a folder of its own, with the player's data location
// and the installed data folder beside it.
struct TGameFolderTest : testing::TestWithParam<TFolderCase> {
    TTestFolder Folder{ProcessFolder("folder")};
    fs::path Root = Folder.Path();
    fs::path Start = Root / "start";
    fs::path DataHome = Root / "data-home";
    fs::path Own = DataHome / "krelvina";
    fs::path Installed = Root / "prefix/share/krelvina";

    void SetUp() override {
        fs::create_directories(Start);
        fs::create_directories(Installed);
        fs::current_path(Start);
    }
    void TearDown() override {
        // Back to the rule of a program started in a game folder.
        fs::current_path(Start);
        Put(Start, {Road});
        ChooseGameFolder(Own.string(), Installed.string());
    }

    static void Put(const fs::path& Folder, const std::set<std::string>& Names) {
        fs::create_directories(Folder);
        for (const std::string& Name : Names) {
            std::ofstream(Folder / Name) << Name;
        }
    }
    fs::path FolderOf(TPlace Place) const {
        return Place == TPlace::Start ? Start : Place == TPlace::Own ? Own : Installed;
    }
    // What DataFilePath should give: a bare name unless the file comes from
    // the installed folder.
    std::string Expected(TPlace From, const std::string& Name) const {
        return From == TPlace::Installed ? (Installed / Name).string() : Name;
    }
};

TEST_P(TGameFolderTest, ChoosesTheFolderAndWhereEachFileIsRead) {
    const TFolderCase& Case = GetParam();
    Put(Start, Case.InStart);
    if (!Case.InOwn.empty()) {
        Put(Own, Case.InOwn);
    }
    Put(Installed, Case.InInstalled);

    const std::string Chosen = ChooseGameFolder(Own.string(), Installed.string());

    EXPECT_TRUE(fs::equivalent(Chosen, FolderOf(Case.Folder))) << Chosen;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), FolderOf(Case.Folder)));
    EXPECT_EQ(DataFilePath(Road), Expected(Case.RoadFrom, Road));
    EXPECT_EQ(DataFilePath(Light), Expected(Case.LightFrom, Light));
    EXPECT_EQ(DataFilePath(Rules), Expected(Case.RulesFrom, Rules));
}

using enum TPlace;
const std::set<std::string> All{Road, Light, Rules};

INSTANTIATE_TEST_SUITE_P(
    Cases, TGameFolderTest,
    testing::Values(
        // A folder with any of the game's files plays as it is, even with the
        // other files missing: they are not fetched from anywhere else, so
        // the game reports the one it misses where it meets it.
        TFolderCase{"StartFolderWithTheRoadStays", {Road}, {}, All, Start, Start, Nowhere, Nowhere},
        TFolderCase{"StartFolderWithoutTheRoadStays",
                    {Light, Rules},
                    {},
                    All,
                    Start,
                    Nowhere,
                    Start,
                    Start},
        TFolderCase{
            "StartFolderWithTheRulesStays", {Rules}, {}, All, Start, Nowhere, Nowhere, Start},
        TFolderCase{"StartFolderWithASaveStays", {Save}, {}, All, Start, Nowhere, Nowhere, Nowhere},
        TFolderCase{
            "EmptyStartMovesToTheOwnFolder", {}, {}, All, Own, Installed, Installed, Installed},
        TFolderCase{"OwnFolderFileComesFirst", {}, {Rules}, All, Own, Installed, Installed, Own},
        TFolderCase{
            "FileFoundNowhereKeepsItsBareName", {}, {}, {Road}, Own, Installed, Nowhere, Nowhere}),
    TCaseName{});

TEST_F(TGameFolderTest, OwnFolderIsCreatedWhenMissing) {
    ASSERT_FALSE(fs::exists(DataHome));
    ChooseGameFolder(Own.string(), Installed.string());
    EXPECT_TRUE(fs::is_directory(Own));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), Own));
}

TEST_F(TGameFolderTest, PicturesLoadFromTheInstalledFolderAndErrorsNameTheFile) {
    QImage Picture(4, 3, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    ASSERT_TRUE(Picture.save(QString::fromStdString((Installed / Road).string()), "BMP"));
    ChooseGameFolder(Own.string(), Installed.string());

    TBitmap Loaded;
    Loaded.LoadFromFile(DataFilePath(Road));
    EXPECT_EQ(Loaded.Width(), 4);

    TBitmap Missing;
    try {
        Missing.LoadFromFile(DataFilePath(Light));
        ADD_FAILURE() << "a missing picture loaded";
    } catch (const EInOutError& Error) {
        const std::string Message = Error.what();
        EXPECT_NE(Message.find(Light), std::string::npos) << Message;
        EXPECT_EQ(Message.find(Installed.string()), std::string::npos) << Message;
    }
}

// Names travel as UTF-8: a player's folder and an installation folder named
// with Slovak letters are found as they are, on Windows too, where a plain
// narrow name would be read in the ANSI code page.
TEST_F(TGameFolderTest, FoldersNamedWithSlovakLettersAreFound) {
    const fs::path Player = Root / PathOf("Používatelia/Ľubomír Ťažký/krelvina");
    const fs::path Program = Root / PathOf("Programy/Hra Krelvína");
    Put(Program, {Road});

    const std::string Chosen = ChooseGameFolder(Utf8Of(Player), Utf8Of(Program));

    EXPECT_TRUE(fs::equivalent(PathOf(Chosen), Player)) << Chosen;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), Player));
    EXPECT_EQ(OwnFolderFailure(), nullptr);
    EXPECT_EQ(DataFilePath(Road), Utf8Of(Program / Road));
    const std::vector<std::uint8_t> Content = ReadFileBytes(DataFilePath(Road));
    EXPECT_EQ(std::string(Content.begin(), Content.end()), Road);
}

// Without a folder of its own the game plays from where it started, but a
// save says which folder could not be made and why, and writes nothing.
TEST_F(TGameFolderTest, SaveNamesTheOwnFolderThatCannotBeMade) {
    std::ofstream(DataHome) << "a file where the data folder should be";
    fs::copy_file(RoadPicturePath, Installed / Road);
    ChooseGameFolder(Own.string(), Installed.string());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), Start));

    TTimer Timer(20);
    THra Game(&TestSurface(), Road, 0, &Timer);
    try {
        Game.Ulozenie();
        ADD_FAILURE() << "the game saved";
    } catch (const EInOutError& Error) {
        EXPECT_STREQ(Error.what(),
                     ("Hru sa nedá uložiť: priečinok „" + Own.string() +
                      "“ sa nedá vytvoriť: v ceste k nemu stojí súbor, nie priečinok.")
                         .c_str());
    }
    EXPECT_TRUE(fs::is_empty(Start));
}

} // namespace
