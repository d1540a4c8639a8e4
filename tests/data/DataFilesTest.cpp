/*
 * Checks the two pictures and the rules text in the data folder against what the game relies on.
 * The picture tests read single pixels: the road must be silver, and the traffic light's frames
 * must each light their own lamp. The generator tests run the picture programs through the shell
 * and compare their output with the stored files. The rules tests decode the text once per test
 * and look for key words, messages and the lane counts that the game's own function gives.
 */
#include "Bitmap.h"
#include "KrelvinaUnit.h"
#include "NamedCases.h"
#include "TestFolders.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string DataDir = KRELVINA_DATA_DIR;
const std::string BinDir = KRELVINA_BIN_DIR;

// Binary mode keeps a carriage return visible on Windows too, which the rules test needs. A file
// that cannot be opened gives an empty vector, not an error, so callers assert that the result is
// not empty.
std::vector<char> FileBytes(const fs::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(File), {}};
}

// The first byte at which the two differ, or none when they are equal.
std::optional<std::size_t> FirstDifferingByte(const std::vector<char>& A,
                                              const std::vector<char>& B) {
    const std::size_t Common = std::min(A.size(), B.size());
    for (std::size_t I = 0; I < Common; ++I) {
        if (A[I] != B[I]) {
            return I;
        }
    }
    if (A.size() != B.size()) {
        // One is a prefix of the other, so they part where the shorter ends: lengths 3 and 5 with
        // the same first three bytes give 3.
        return Common;
    }
    return std::nullopt;
}

// The road picture: anything but silver where the player's outline can reach
// would count as a car.
TEST(TRoadPictureTest, IsSilverWhereverThePlayerCanReach) {
    TBitmap Road;
    Road.LoadFromFile(DataDir + "/draha.bmp");
    ASSERT_EQ(Road.Width(), 500);
    ASSERT_EQ(Road.Height(), 600);
    int NotSilver = 0;
    for (int Y = 0; Y < Road.Height(); ++Y) {
        for (int X = 5; X <= 495; ++X) {
            // The count goes up for each pixel that is not silver, but only the first five are
            // reported, so a wrong picture does not flood the log.
            if (Road.Canvas().Pixel(X, Y) != clSilver && ++NotSilver <= 5) {
                ADD_FAILURE() << "not silver at " << X << "," << Y;
            }
        }
    }
    EXPECT_EQ(NotSilver, 0);
}

constexpr int FrameWidth = 133;
constexpr int Frames = 3;
constexpr TColor MenuGreen = 0x80FF80;

// Colours hold red in the lowest byte: 0x00BFFF is red 255, green 191, blue 0.
struct TLitLamp {
    const char* Name;
    // Counted from 0, one less than the frame numbers in the comment on the table.
    int Frame;
    TColor Colour;
};

// Frame 1 is red, 2 amber, 3 green; the menu shows them 1, 2, 3, 2, 1, ...
const TLitLamp LitLamps[Frames] = {
    {"Red", 0, 0x0000FF},
    {"Amber", 1, 0x00BFFF},
    {"Green", 2, 0x3CC800},
};

class TTrafficLightTest : public testing::Test {
protected:
    TBitmap Light;
    // A failed assertion here keeps the test body from running, so no test reads pixels from a
    // picture of the wrong size.
    void SetUp() override {
        Light.LoadFromFile(DataDir + "/semafor.bmp");
        ASSERT_EQ(Light.Width(), FrameWidth * Frames);
        ASSERT_EQ(Light.Height(), 300);
    }
    // X counts from the frame's own left edge: column 0 of frame 2 is column 266 of the picture.
    TColor FramePixel(int Frame, int X, int Y) const {
        return Light.Canvas().Pixel(Frame * FrameWidth + X, Y);
    }
    // The rows holding Colour in Frame, in order.
    std::vector<int> RowsOf(int Frame, TColor Colour) const {
        std::vector<int> Rows;
        for (int Y = 0; Y < Light.Height(); ++Y) {
            for (int X = 0; X < FrameWidth; ++X) {
                if (FramePixel(Frame, X, Y) == Colour) {
                    Rows.push_back(Y);
                    // One match is enough, so a row is listed once however wide the lamp is. The
                    // size of the result is then a height in rows, its front the top row and its
                    // back the bottom one.
                    break;
                }
            }
        }
        return Rows;
    }
};

// The frames sit on a window of the menu's green, so their edges must be it.
TEST_F(TTrafficLightTest, FramesDifferAndStandOnTheMenuGreen) {
    for (int Frame = 0; Frame < Frames; ++Frame) {
        for (int X : {0, FrameWidth - 1}) {
            for (int Y : {0, Light.Height() - 1}) {
                EXPECT_EQ(FramePixel(Frame, X, Y), MenuGreen)
                    << "frame " << Frame << " at " << X << "," << Y;
            }
        }
    }
    for (int A = 0; A < Frames; ++A) {
        // Starting after A compares each pair once: 0 with 1, 0 with 2, 1 with 2.
        for (int B = A + 1; B < Frames; ++B) {
            int Differing = 0;
            for (int Y = 0; Y < Light.Height(); ++Y) {
                for (int X = 0; X < FrameWidth; ++X) {
                    Differing += FramePixel(A, X, Y) != FramePixel(B, X, Y);
                }
            }
            EXPECT_GT(Differing, 0) << "frames " << A << " and " << B << " are the same";
        }
    }
}

// Adds the parameter to the existing fixture, whose loading and size checks run for each lamp as
// well.
class TTrafficLightLampTest : public TTrafficLightTest,
                              public testing::WithParamInterface<TLitLamp> {};

// A frame shows its own lamp lit and no other.
TEST_P(TTrafficLightLampTest, OnlyItsOwnLampIsLit) {
    const TLitLamp& Lamp = GetParam();
    for (const TLitLamp& Other : LitLamps) {
        const std::vector<int> Rows = RowsOf(Lamp.Frame, Other.Colour);
        if (Other.Frame == Lamp.Frame) {
            EXPECT_GE(Rows.size(), 20u) << Other.Name << " is hardly lit";
        } else {
            // The message is built only on failure, when Rows has an entry, so front() is never
            // called on an empty vector.
            EXPECT_TRUE(Rows.empty()) << Other.Name << " is lit too, in row " << Rows.front();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, TTrafficLightLampTest, testing::ValuesIn(LitLamps), TCaseName{});

TEST_F(TTrafficLightTest, RedIsAboveAmberAboveGreen) {
    // Below any row number, so the first lamp may even start in row 0. After that each lamp's top
    // row must lie under the bottom row of the one before.
    int PreviousBottom = -1;
    for (const TLitLamp& Lamp : LitLamps) {
        const std::vector<int> Rows = RowsOf(Lamp.Frame, Lamp.Colour);
        ASSERT_FALSE(Rows.empty()) << Lamp.Name;
        EXPECT_GT(Rows.front(), PreviousBottom) << Lamp.Name;
        PreviousBottom = Rows.back();
    }
}

struct TGeneratorCase {
    const char* Name;
    const char* Program;
    const char* Picture;
};

class TDataGeneratorTest : public testing::TestWithParam<TGeneratorCase> {
protected:
    TTestFolder Folder{ProcessFolder("data")};

    // The exit status of the generator run with Arguments.
    static int Run(const std::string& Arguments) {
        const std::string Command = BinDir + "/" + GetParam().Program + " " + Arguments;
        const int Status = std::system(Command.c_str());
#ifdef _WIN32
        // Windows' shell gives the program's exit code as it is.
        return Status;
#else
        // system() returns a wait status, not the exit code, so the code has to be unpacked.
        // Anything but a normal exit becomes -1, which no test expects.
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
#endif
    }
    // Quotes keep a path with spaces together as one argument; the two shells differ in the quote
    // they take.
    static std::string Quoted(const fs::path& Path) {
#ifdef _WIN32
        return '"' + Path.string() + '"';
#else
        return "'" + Path.string() + "'";
#endif
    }
};

// The committed pictures must never drift from the programs that make them.
TEST_P(TDataGeneratorTest, RemakesTheCommittedPictureByteForByte) {
    const fs::path Made = Folder.Path() / GetParam().Picture;
    ASSERT_EQ(Run(Quoted(Made)), 0);
    const std::vector<char> Committed = FileBytes(DataDir + "/" + GetParam().Picture);
    // Without this, an unreadable stored picture and an empty generated one would compare as
    // equal.
    ASSERT_FALSE(Committed.empty());
    const std::optional<std::size_t> Difference = FirstDifferingByte(FileBytes(Made), Committed);
    EXPECT_FALSE(Difference) << "first different byte at " << *Difference;
}

TEST_P(TDataGeneratorTest, FailsWithoutAPlaceToWrite) {
    // The exit codes tell the causes apart: 2 for no path given, 1 for a path that cannot be
    // written.
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Run(Quoted(Folder.Path() / "missing" / "picture.bmp")), 1);
    // The generator must not create the absent folder itself.
    EXPECT_FALSE(fs::exists(Folder.Path() / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Pictures, TDataGeneratorTest,
                         testing::Values(TGeneratorCase{"Road", "make_draha", "draha.bmp"},
                                         TGeneratorCase{"TrafficLight", "make_semafor",
                                                        "semafor.bmp"}),
                         TCaseName{});

// The members are initialised in the order they are declared, and each reads the one before it, so
// the order must stay.
struct TRulesText {
    std::vector<char> Bytes = FileBytes(DataDir + "/pravidla.txt");
    QString Text = QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    QStringList Lines = Text.split('\n');
};

// The rules are shown one line per line of a text box.
TEST(TRulesFileTest, AreUtf8LinesEndingInANewline) {
    const TRulesText Rules;
    ASSERT_FALSE(Rules.Bytes.empty());
    EXPECT_EQ(Rules.Bytes.back(), '\n');
    // A malformed byte decodes to U+FFFD, which encodes to three other bytes, so the round trip
    // gives back the same bytes only for valid UTF-8.
    const QByteArray Again = Rules.Text.toUtf8();
    EXPECT_EQ(std::vector<char>(Again.begin(), Again.end()), Rules.Bytes) << "not valid UTF-8";
    EXPECT_FALSE(Rules.Text.startsWith(QChar(0xFEFF))) << "a byte order mark would show";
    EXPECT_FALSE(Rules.Text.contains('\r'));
    // The last piece is what follows the final newline.
    for (qsizetype I = 0; I + 1 < Rules.Lines.size(); ++I) {
        // Lines are numbered from 1 in the message, as an editor shows them.
        EXPECT_FALSE(Rules.Lines[I].trimmed().isEmpty()) << "empty line " << I + 1;
    }
}

TEST(TRulesFileTest, NameTheKeysTheMenuAndBothEnds) {
    const TRulesText Rules;
    // Key and menu words may stand at the start of a sentence, so they are sought in lower case;
    // the two end messages must match letter for letter.
    const QString Lower = Rules.Text.toLower();
    for (const char* Words : {"šípk", "kláves s", "kláves n", "hraj ulozenu hru"}) {
        EXPECT_TRUE(Lower.contains(QString::fromUtf8(Words))) << Words;
    }
    for (const char* Message : {"Vyhral/a si", "Prehral/a si. Zrazilo ťa auto!"}) {
        EXPECT_TRUE(Rules.Text.contains(QString::fromUtf8(Message))) << Message;
    }
}

struct TDifficultyCase {
    const char* Name;
    const char* Label; // as the menu shows it
    int Difficulty;
};

class TRulesDifficultyTest : public testing::TestWithParam<TDifficultyCase> {};

// The line naming a difficulty must give the lanes the game really has.
TEST_P(TRulesDifficultyTest, GivesTheGamesLaneCount) {
    const TRulesText Rules;
    const QString Name = QString::fromUtf8(GetParam().Label);
    // Only the stem of the noun is sought, since its Slovak ending changes with the number.
    const QString Lanes = QString::number(LaneCountFor(GetParam().Difficulty, 0)) + " pruh";
    int Found = 0;
    for (const QString& Line : Rules.Lines) {
        if (Line.startsWith(Name)) {
            ++Found;
            EXPECT_TRUE(Line.contains(Lanes)) << Line.toStdString();
        }
    }
    // With no matching line the loop would have checked nothing, and with two the rules could
    // contradict themselves.
    EXPECT_EQ(Found, 1);
}

INSTANTIATE_TEST_SUITE_P(Menu, TRulesDifficultyTest,
                         testing::Values(TDifficultyCase{"Easy", "Ľahká", 0},
                                         TDifficultyCase{"Medium", "Stredná", 1},
                                         TDifficultyCase{"Hard", "Ťažká", 2}),
                         TCaseName{});

} // namespace
