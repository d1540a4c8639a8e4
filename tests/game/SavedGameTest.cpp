/*
 * Checks saving, loading and taking in a saved game, both by the exact bytes on disk and by the
 * state of the running game. A test starts a game with NewGame, places cars with PutCar, then
 * calls Ulozenie, Nacitanie or TakeInSaveFile and compares the file, the cars, the timer and the
 * picture. The bytes are a 4-byte difficulty, two 8-byte doubles for the player's x and y, then
 * for each lane a 4-byte car count followed by 12 bytes per car. A save or load that fails must
 * throw EInOutError with the exact message and leave the earlier state as it was.
 */
#include "SavedGame.h"

#include "Errors.h"
#include "GameFixture.h"
#include "NamedCases.h"
#include "Pictures.h"
#include "SaveFile.h"
#include "TestFolders.h"

#include <QImage>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;

// Spaces are there for the reader and are dropped first, so they may stand anywhere. Digits are
// then taken in pairs: "0A 1F" gives the bytes 10 and 31. A lone last digit is ignored, and an
// empty text gives no bytes, which the "empty" broken file relies on. Writing the loop test as I +
// 1 < size avoids subtracting from an unsigned zero.
std::vector<std::uint8_t> FromHex(std::string Hex) {
    std::erase(Hex, ' ');
    std::vector<std::uint8_t> Bytes;
    for (std::size_t I = 0; I + 1 < Hex.size(); I += 2) {
        Bytes.push_back(static_cast<std::uint8_t>(std::stoi(Hex.substr(I, 2), nullptr, 16)));
    }
    return Bytes;
}

// A plain copy of a car's values, so that a list taken before NewGame or a load can still be
// compared afterwards.
struct TCarState {
    int Lane, F, SurX, Rychlost;
    bool operator==(const TCarState&) const = default;
};

// Every test runs in a folder of its own, since the save file is found in the
// working directory.
class TSavedGameTest : public TGameTest {
protected:
    // Built with the fixture object, before SetUp, so the relative SaveFileName already points
    // into this folder when a test body runs.
    TTestFolder Folder{ProcessFolder("save"), TTestFolder::TUse::WorkingDirectory};

    // Reads the file as it is on disk at the moment of the call. A missing file gives an empty
    // vector and not an error, so compare the result with known bytes. Binary mode keeps Windows
    // from translating line ends.
    static std::vector<std::uint8_t> SaveFile() {
        std::ifstream File(SaveFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(File), {}};
    }
    // Replaces the whole file. The stream is closed on return, so the bytes are on hand for a load
    // that follows at once.
    static void WriteSaveFile(const std::vector<std::uint8_t>& Bytes) {
        std::ofstream File(SaveFileName, std::ios::binary);
        File.write(reinterpret_cast<const char*>(Bytes.data()),
                   static_cast<std::streamsize>(Bytes.size()));
    }
    // What the current game checks a saved game against.
    static TSavedGameBounds Bounds() {
        // PocetPruhov changes with the difficulty, so call this after NewGame.
        return {TestSurface().Width(), TestSurface().Height(), PocetPruhov};
    }
    // Lists the cars lane by lane and, within a lane, in stored order. Comparing two lists
    // therefore checks the order as well as the values.
    std::vector<TCarState> Cars() const {
        std::vector<TCarState> All;
        for (int I = 0; I < static_cast<int>(Hra->PoleAut.size()); ++I) {
            for (int J = 0; J < Hra->PoleAut[I]->Count(); ++J) {
                const TAuto& Car = Hra->Auto(I, J);
                All.push_back({Car.CisloPruhu, Car.F, Car.SurX, Car.Rychlost});
            }
        }
        return All;
    }
};

// Difficulty 0 has 3 lanes: 4 + 8 + 8 bytes for the start and 3 * 4 for the counts make 32.
// Difficulty 2 has 8 lanes, so 20 + 8 * 4 = 52. The two doubles are the starting point, 235 and
// 600.
TEST_F(TSavedGameTest, EmptyGamesHaveTheExactBytes) {
    NewGame(0);
    Hra->Ulozenie();
    EXPECT_EQ(SaveFile(),
              FromHex("00000000 0000000000606D40 0000000000C08240 00000000 00000000 00000000"));
    EXPECT_EQ(SaveFile().size(), 32u);

    NewGame(2);
    Hra->Ulozenie();
    const auto Hard = SaveFile();
    ASSERT_EQ(Hard.size(), 52u);
    EXPECT_EQ(std::vector<std::uint8_t>(Hard.begin(), Hard.begin() + 4), FromHex("02000000"));
    // From byte 20 on there are just the eight lane counts, zero for a game without cars.
    EXPECT_TRUE(std::all_of(Hard.begin() + 20, Hard.end(), [](auto Byte) { return Byte == 0; }));
}

TEST_F(TSavedGameTest, CarRecordsAreLittleEndianAndSigned) {
    NewGame(1);
    // The colour 0x3050A0 is stored as A0 50 30 00 and the position -20 as EC FF FF FF. Lane 0
    // comes first with a count of zero, so the record follows the second count.
    PutCar(1, -20, 7, 0x3050A0);
    Hra->Ulozenie();
    EXPECT_EQ(SaveFile(), FromHex("01000000 0000000000606D40 0000000000C08240"
                                  "00000000"
                                  "01000000 A0503000 ECFFFFFF 07000000"
                                  "00000000 00000000 00000000"));
}

TEST_F(TSavedGameTest, LoadRestoresTheSavedGame) {
    NewGame(2);
    PutCar(0, 100, 7, 0x123456);
    PutCar(0, 10, 6, 0x654321);
    PutCar(3, 300, 5, 0);
    PutCar(7, -80, 500, 0xFFFFFF);
    // 20 steps up give 600 - 100 = 500, and one step left gives 230, so the loaded player cannot
    // be mistaken for one at the start.
    for (int Step = 0; Step < 20; ++Step) {
        Hra->Smer("hore");
    }
    Hra->Smer("vlavo");
    const std::vector<TCarState> Saved = Cars();
    Hra->Ulozenie();

    // The game that gets replaced differs in difficulty and lane count and has its timer off, so
    // the load has to bring back all three.
    NewGame(1);
    Timer.SetEnabled(false);
    Hra->Nacitanie();
    EXPECT_EQ(Obtiaznost, 2);
    EXPECT_EQ(PocetPruhov, 8);
    EXPECT_EQ(Hra->PoleAut.size(), 8u);
    EXPECT_EQ(Hra->Hrac->FX, 230);
    EXPECT_EQ(Hra->Hrac->FY, 500);
    EXPECT_EQ(Cars(), Saved);
    EXPECT_TRUE(Timer.Enabled());

    // The picture shows the loaded game at once, and nothing else: no line
    // from where the player stood before.
    const QImage Loaded = TestSurface().Picture().copy();
    // The expected picture is built afresh on the same surface: the road, the cars in saved order,
    // then the player. Loaded had to be a deep copy, or this drawing could change it too.
    CS(clWhite);
    TestSurface().Canvas().Draw(0, 0, *Hra->Draha);
    for (const TCarState& Car : Saved) {
        TAuto Drawn(Car.Lane, &TestSurface());
        Drawn.F = Car.F;
        Drawn.SurX = Car.SurX;
        Drawn.Rychlost = Car.Rychlost;
        Drawn.Nakresli();
    }
    THrac Player(&TestSurface());
    Player.PU();
    Player.SetXY(230, 500);
    Player.PD();
    Player.Nakresli();
    EXPECT_EQ(FirstDifference(Loaded, TestSurface().Picture()), "");
}

// The first save takes 20 + 8 * 16 = 148 bytes. Had the second merely been written over its
// beginning, 116 old bytes would remain behind the new 32.
TEST_F(TSavedGameTest, ShorterSaveReplacesTheLongerOne) {
    NewGame(2);
    for (int Lane = 0; Lane < 8; ++Lane) {
        PutCar(Lane, 200, 5);
    }
    Hra->Ulozenie();
    ASSERT_EQ(SaveFile().size(), 20u + 8 * (4 + 12));
    NewGame(0);
    Hra->Ulozenie();
    EXPECT_EQ(SaveFile().size(), 32u);
}

// A negative count is read as an empty lane with no records after it. The car sits on the edges of
// what is allowed, position -80 and speed 500, and the player is loaded at (5, 35).
TEST_F(TSavedGameTest, EmptyCountsAndTrailingBytesAreAccepted) {
    // Difficulty 0: lane 0 count -3, lane 1 count 0, lane 2 one car, then junk.
    WriteSaveFile(FromHex("00000000 0000000000001440 0000000000804140"
                          "FDFFFFFF 00000000 01000000 01000000 B0FFFFFF F4010000"
                          "DEADBEEF"));
    NewGame(2);
    Hra->Nacitanie();
    EXPECT_EQ(PocetPruhov, 3);
    EXPECT_EQ(Hra->Hrac->FX, 5);
    EXPECT_EQ(Hra->Hrac->FY, 35);
    EXPECT_EQ(Cars(), (std::vector<TCarState>{{2, 1, -80, 500}}));
}

// Kept byte for byte, the bytes after the last lane too, and loaded by N.
TEST_F(TSavedGameTest, FileTakenInBecomesTheSaveAsItIs) {
    const auto Brought = FromHex("00000000 0000000000001440 0000000000804140"
                                 "FDFFFFFF 00000000 01000000 01000000 B0FFFFFF F4010000"
                                 "DEADBEEF");
    NewGame(2);
    Hra->Ulozenie();
    // The bounds come from a game with 8 lanes, yet this file has 3. It is accepted because the
    // number of lanes to read follows from the difficulty in the file.
    TakeInSaveFile(Brought, Bounds());
    EXPECT_EQ(SaveFile(), Brought);
    Hra->Nacitanie();
    EXPECT_EQ(PocetPruhov, 3);
    EXPECT_EQ(Hra->Hrac->FX, 5);
    EXPECT_EQ(Cars(), (std::vector<TCarState>{{2, 1, -80, 500}}));
}

TEST_F(TSavedGameTest, FileTakenInThatCannotBeSavedIsReportedAsASave) {
    fs::create_directory(SaveFileName);
    NewGame(0);
    try {
        // These bytes form a valid empty game, so the check of the content passes and the failure
        // comes from the folder that bears the save's name.
        TakeInSaveFile(
            FromHex("00000000 0000000000606D40 0000000000C08240 00000000 00000000 00000000"),
            Bounds());
        ADD_FAILURE() << "taken in";
    } catch (const EInOutError& Error) {
        EXPECT_STREQ(Error.what(), "Hru sa nedá uložiť do súboru „ulozenahra.dat“: je to "
                                   "priečinok, nie súbor. Predtým uložená hra zostala, ako bola.");
    }
    EXPECT_TRUE(fs::is_directory(SaveFileName));
}

TEST_F(TSavedGameTest, NoFileOnlyLetsTheGameRun) {
    NewGame(1);
    PutCar(0, 90, 6);
    Hra->Hrac->SetXY(100, 100); // the player in the car's way: the next tick ends the game
    Hra->Tik();
    ASSERT_FALSE(Timer.Enabled());
    const QImage Before = TestSurface().Picture().copy();
    const auto CarsBefore = Cars();

    // With no file there is nothing to load and no error either: the call just turns the stopped
    // timer on again, while cars, player and picture stay.
    Hra->Nacitanie();
    EXPECT_TRUE(Timer.Enabled());
    EXPECT_EQ(Cars(), CarsBefore);
    EXPECT_TRUE(TestSurface().Picture() == Before);
    EXPECT_EQ(Hra->Hrac->FX, 100);
    EXPECT_EQ(Obtiaznost, 1);
}

struct TBrokenFile {
    const char* Name;
    std::string Hex;
    std::string Reason; // what the player reads is wrong, between the file and the outcome
};

// The defaults are the valid starting point (235, 600), so a case can spoil one value and leave
// the rest in order.
std::string Header(const char* Difficulty, const char* X = "0000000000606D40",
                   const char* Y = "0000000000C08240") {
    return std::string(Difficulty) + X + Y;
}

// Must stay above BrokenFiles, which uses it while being built: objects in one file are
// initialised in the order they are written.
const std::string Car = "A0503000 64000000 07000000";

// The first cases cut the file short; "in a count" ends after 20 + 4 + 2 = 26 bytes. The later
// ones mostly put one value just outside its range, such as position AFFFFFFF = -81 or colour
// 00000001 = 16777216. NaN needs its own case because it compares false with both limits, so a
// test for too small or too large would let it pass. In the last case the count times 12 would not
// fit in 32 bits, so it must be weighed against the bytes left without overflowing.
const TBrokenFile BrokenFiles[] = {
    {"empty", "", "súbor sa končí po 0 bajtoch, uprostred obťažnosti"},
    {"in the difficulty", "010000", "súbor sa končí po 3 bajtoch, uprostred obťažnosti"},
    {"in the player's x", "01000000 00000000",
     "súbor sa končí po 8 bajtoch, uprostred polohy x hráča"},
    {"in the player's y", "01000000 0000000000606D40 0000",
     "súbor sa končí po 14 bajtoch, uprostred polohy y hráča"},
    {"in a count", Header("01000000") + "00000000 0000",
     "súbor sa končí po 26 bajtoch, uprostred počtu áut v 2. pruhu zhora"},
    {"in a car record", Header("01000000") + "01000000 A0503000 6400",
     "počet áut v 1. pruhu zhora je 1, ale súbor má už len 6 bajtov a jedno auto zaberá 12"},
    {"missing lanes", Header("02000000") + "00000000 00000000",
     "súbor sa končí po 28 bajtoch, uprostred počtu áut v 3. pruhu zhora"},
    {"difficulty 3", Header("03000000") + "00000000 00000000 00000000",
     "obťažnosť je 3, povolené je -1 až 2"},
    {"difficulty -2", Header("FEFFFFFF") + "00000000 00000000 00000000",
     "obťažnosť je -2, povolené je -1 až 2"},
    {"x not a number", Header("00000000", "000000000000F87F") + "00000000 00000000 00000000",
     "poloha hráča je (nan, 600), povolené je x od 0 do 500 a y od 0 do 600"},
    {"y infinite",
     Header("00000000", "0000000000606D40", "000000000000F07F") + "00000000 00000000 00000000",
     "poloha hráča je (235, inf), povolené je x od 0 do 500 a y od 0 do 600"},
    {"x negative", Header("00000000", "000000000000F0BF") + "00000000 00000000 00000000",
     "poloha hráča je (-1, 600), povolené je x od 0 do 500 a y od 0 do 600"},
    {"y below the picture",
     Header("00000000", "0000000000606D40", "0000000000C88240") + "00000000 00000000 00000000",
     "poloha hráča je (235, 601), povolené je x od 0 do 500 a y od 0 do 600"},
    {"colour negative",
     Header("00000000") + "01000000 FFFFFFFF 64000000 07000000 00000000 00000000",
     "farba 1. auta v 1. pruhu zhora je -1, povolené je 0 až 16777215"},
    {"colour too wide",
     Header("00000000") + "00000000 01000000 00000001 64000000 07000000 00000000",
     "farba 1. auta v 2. pruhu zhora je 16777216, povolené je 0 až 16777215"},
    {"car left of the road",
     Header("00000000") + "01000000 A0503000 AFFFFFFF 07000000 00000000 00000000",
     "poloha 1. auta v 1. pruhu zhora je -81, povolené je -80 až 500"},
    {"car right of the road",
     Header("00000000") + "01000000 A0503000 F5010000 07000000 00000000 00000000",
     "poloha 1. auta v 1. pruhu zhora je 501, povolené je -80 až 500"},
    {"speed 0", Header("00000000") + "00000000 00000000 01000000 A0503000 64000000 00000000",
     "rýchlosť 1. auta v 3. pruhu zhora je 0, povolené je 1 až 500"},
    {"speed negative", Header("00000000") + "01000000 A0503000 64000000 FBFFFFFF 00000000 00000000",
     "rýchlosť 1. auta v 1. pruhu zhora je -5, povolené je 1 až 500"},
    {"speed beyond the width",
     Header("00000000") + "01000000 " + "A0503000 64000000 F5010000" + " 00000000 00000000",
     "rýchlosť 1. auta v 1. pruhu zhora je 501, povolené je 1 až 500"},
    {"count beyond the file", Header("00000000") + "FFFFFF7F" + Car,
     "počet áut v 1. pruhu zhora je 2147483647, ale súbor má už len 12 bajtov a jedno auto zaberá "
     "12"},
};

class TBrokenSaveTest : public TSavedGameTest, public testing::WithParamInterface<TBrokenFile> {
protected:
    // Loading and taking in are both held to this one text, so their wording cannot drift apart.
    std::string Refusal() const {
        return "Uložená hra zo súboru „ulozenahra.dat“ sa nedá načítať: " + GetParam().Reason +
               ". Hra zostala, ako bola.";
    }
};

TEST_P(TBrokenSaveTest, IsRefusedAndChangesNothing) {
    // Run with the timer on and off, since a refused load may neither stop a running game nor
    // start a stopped one.
    for (const bool Running : {true, false}) {
        NewGame(1);
        PutCar(0, 100, 7);
        PutCar(3, 200, 6);
        // Moves the player to 240. Many of the broken files carry x = 235, so a position applied
        // before the refusal would show.
        Hra->Smer("vpravo");
        Timer.SetEnabled(Running);
        WriteSaveFile(FromHex(GetParam().Hex));
        const QImage Before = TestSurface().Picture().copy();
        const auto CarsBefore = Cars();

        try {
            Hra->Nacitanie();
            ADD_FAILURE() << "loaded";
        } catch (const EInOutError& Error) {
            EXPECT_EQ(Error.what(), Refusal());
        }
        EXPECT_EQ(Timer.Enabled(), Running);
        EXPECT_EQ(Cars(), CarsBefore);
        EXPECT_EQ(Obtiaznost, 1);
        EXPECT_EQ(PocetPruhov, 5);
        EXPECT_EQ(Hra->Hrac->FX, 240);
        EXPECT_EQ(Hra->Hrac->FY, 600);
        EXPECT_TRUE(TestSurface().Picture() == Before);
    }
}

// A file brought from elsewhere is refused in the words N has for it, and
// the game saved before stays.
TEST_P(TBrokenSaveTest, IsRefusedWhenTakenInAndTheSaveStays) {
    NewGame(1);
    Hra->Ulozenie();
    // Kept to prove that the content is checked before the old save is replaced.
    const auto Saved = SaveFile();
    try {
        TakeInSaveFile(FromHex(GetParam().Hex), Bounds());
        ADD_FAILURE() << "taken in";
    } catch (const EInOutError& Error) {
        EXPECT_EQ(Error.what(), Refusal());
    }
    EXPECT_EQ(SaveFile(), Saved);
}

INSTANTIATE_TEST_SUITE_P(Files, TBrokenSaveTest, testing::ValuesIn(BrokenFiles), TCaseName{});

TEST_F(TSavedGameTest, SaveOverAFolderFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(SaveFileName);
    NewGame(0);
    try {
        Hra->Ulozenie();
        ADD_FAILURE() << "saved";
    } catch (const EInOutError& Error) {
        EXPECT_STREQ(Error.what(), "Hru sa nedá uložiť do súboru „ulozenahra.dat“: je to "
                                   "priečinok, nie súbor. Predtým uložená hra zostala, ako bola.");
    }
    EXPECT_TRUE(fs::is_directory(SaveFileName));
    // The one entry is the folder made above; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), {}), 1);
}

#ifndef _WIN32
// A file size limit is a POSIX feature; on Windows a failed save is shown by
// the system layer's tests.
TEST_F(TSavedGameTest, SaveThatRunsOutOfSpaceKeepsTheLastSave) {
    NewGame(0);
    Hra->Ulozenie();
    const auto Good = SaveFile();
    ASSERT_EQ(Good.size(), 32u);

    // A file size limit stands in for a full disk: writing past it fails.
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignoring it first
    // turns this into an ordinary write error that the save can report.
    const auto OldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    // 40 lies between the good save of 32 bytes and the next one, 20 + 3 * 4 + 2 * 12 = 56, so the
    // write breaks off partway. Lowering just the soft limit allows it to be raised again
    // afterwards.
    Small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    PutCar(0, 100, 7);
    PutCar(1, 300, 5);
    bool Failed = false;
    try {
        Hra->Ulozenie();
    } catch (const EInOutError& Error) {
        Failed = true;
        EXPECT_STREQ(Error.what(), "Hru sa nedá uložiť do súboru „ulozenahra.dat“: disk je plný "
                                   "(zapísalo sa len 40 z 56 bajtov). Predtým uložená hra "
                                   "zostala, ako bola.");
    }
    // The limit holds for the whole process and would hamper later tests. It is lifted before the
    // signal handler returns, so SIGXFSZ cannot strike in between.
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldSignal);

    EXPECT_TRUE(Failed);
    // The failed attempt must leave the 32 bytes of the first save untouched and no partial file
    // beside them.
    EXPECT_EQ(SaveFile(), Good);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), {}), 1);
}

#endif

} // namespace
