/*
 * Checks how the rules window turns pravidla.txt into the lines of its memo, what it reports when
 * the file cannot be read, and how the memo looks when shown. TForm3 reads the file while it is
 * built, so a test prepares the file first and then makes the window. Tests of the view take their
 * measurements inside the modal loop, through WhileShown, and those on the shipped text leave the
 * fixture's copy as it is.
 */
#include "UiFixture.h"
#include "unit3.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>
#ifndef _WIN32
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

class TRulesTest : public TUiTest {
protected:
    void WriteRules(const std::string& Content) {
        // Binary mode keeps each CR and LF as given. The stream is a temporary, so the file is
        // written out and closed before the caller makes a window that reads it.
        std::ofstream("pravidla.txt", std::ios::binary) << Content;
    }
};

TEST_F(TRulesTest, EachLineOfTheFileIsALineOfTheMemo) {
    struct TCase {
        const char* Name;
        std::string Content;
        std::vector<std::string> Lines;
    };
    // A break ends a line and does not open a new one, so "a\rb\r" is two lines and an empty file
    // has none. In "a\r\r\nb" the first CR ends "a", the CR LF then ends an empty line, and "b" is
    // left.
    const TCase Cases[] = {
        {"three lines", "Cieľ hry\nOvládanie\nKoniec\n", {"Cieľ hry", "Ovládanie", "Koniec"}},
        {"no final line break", "jeden\ndva", {"jeden", "dva"}},
        {"empty line inside", "a\n\nb\n", {"a", "", "b"}},
        {"empty file", "", {}},
        {"CR LF line ends", "Cieľ hry\r\nOvládanie\r\n", {"Cieľ hry", "Ovládanie"}},
        {"bare CR line ends", "a\rb\r", {"a", "b"}},
        {"all three kinds mixed", "a\r\nb\r\nc\rd\n", {"a", "b", "c", "d"}},
        {"CR before CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"an empty last line", "a\r\n\r\n", {"a", ""}},
    };
    for (const TCase& Case : Cases) {
        WriteRules(Case.Content);
        TForm3 Rules;
        EXPECT_EQ(Rules.Memo1.Lines(), Case.Lines) << Case.Name;
        EXPECT_EQ(Rules.Memo1.FontSize(), 10) << Case.Name;
        EXPECT_TRUE(Reports.empty()) << Case.Name;
    }
}

TEST_F(TRulesTest, MissingFileIsReportedAndLeavesAnEmptyMemo) {
    std::filesystem::remove("pravidla.txt");
    TForm3 Rules;
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find("pravidla.txt"), std::string::npos);
    EXPECT_TRUE(Rules.Memo1.Lines().empty());
    EXPECT_EQ(Rules.Memo1.FontSize(), 10);
}

struct TUnreadable {
    const char* Name;
    std::function<void()> Make;
    const char* Text;
};

const TUnreadable Unreadables[] = {
    {"missing", [] { std::filesystem::remove("pravidla.txt"); },
     "Súbor „pravidla.txt“ sa nedá prečítať: taký súbor neexistuje."},
    {"a folder",
     [] {
         // A folder cannot be created while a file of that name is there.
         std::filesystem::remove("pravidla.txt");
         std::filesystem::create_directory("pravidla.txt");
     },
     "Súbor „pravidla.txt“ sa nedá prečítať: je to priečinok, nie súbor."},
    {"not readable", [] { chmod("pravidla.txt", 0); },
     "Súbor „pravidla.txt“ sa nedá prečítať: chýba oprávnenie ho čítať."},
};

#ifdef _WIN32
// chmod only makes a file read-only there.
constexpr bool CanMakeUnreadable = false;

class TAsAPlayer {};
#else
constexpr bool CanMakeUnreadable = true;

// The superuser, as CI runs the tests, reads any file by two capabilities.
// While this lives, the calling thread, which reads the rules, goes without
// them, so that files are judged by their permissions alone, as a player's
// program judges them. Nothing changes for a user who never had them.
class TAsAPlayer {
public:
    TAsAPlayer() {
        if (syscall(SYS_capget, &Header, Kept) != 0) {
            ADD_FAILURE() << "the capabilities cannot be read";
            return;
        }
        __user_cap_data_struct Fewer[2] = {Kept[0], Kept[1]};
        // Only the effective set is cut; the permitted set keeps both capabilities, which is what
        // lets the destructor raise them again. Both have numbers below 32, so they sit in the
        // first of the two 32-bit halves.
        Fewer[0].effective &= ~(1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH);
        Dropped = syscall(SYS_capset, &Header, Fewer) == 0;
        EXPECT_TRUE(Dropped) << "the capabilities to read any file cannot be dropped";
    }
    ~TAsAPlayer() {
        if (Dropped) {
            syscall(SYS_capset, &Header, Kept);
        }
    }
    // A copy would put the capabilities back when it died, while the first object still counted on
    // their absence.
    TAsAPlayer(const TAsAPlayer&) = delete;
    TAsAPlayer& operator=(const TAsAPlayer&) = delete;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Kept[2]{};
    bool Dropped = false;
};
#endif

TEST_F(TRulesTest, UnreadableFileIsReportedWithItsCause) {
    [[maybe_unused]] const TAsAPlayer Player;
    for (const TUnreadable& Case : Unreadables) {
        if (std::string(Case.Name) == "not readable" && !CanMakeUnreadable) {
            continue;
        }
        // The case before may have left a folder, or a file that can no longer be opened for
        // writing. remove_all clears either, so each case starts from a readable file with text in
        // it.
        std::filesystem::remove_all("pravidla.txt");
        WriteRules("Cieľ hry\n");
        Case.Make();
        Reports.clear();
        TForm3 Rules;
        EXPECT_EQ(Reports, std::vector<std::string>{Case.Text}) << Case.Name;
        EXPECT_TRUE(Rules.Memo1.Lines().empty()) << Case.Name;
    }
}

// The memo as the player sees it.
QPlainTextEdit& View(TForm3& Rules) {
    return *Rules.Window()->findChild<QPlainTextEdit*>();
}

// Shows the window modally, runs Look while it is shown, then closes it.
void WhileShown(TForm3& Rules, std::function<void()> Look) {
    // The timer must be set before ShowModal, which blocks until the window closes; that blocking
    // also keeps the caller's locals alive while Look uses them by reference.
    QTimer::singleShot(0, Rules.Window(), [&Rules, Look] {
        Look();
        Rules.Window()->close();
    });
    Rules.ShowModal();
}

TEST_F(TRulesTest, OpensAtTheFirstLineEveryTime) {
    std::string Long;
    for (int Line = 1; Line <= 80; ++Line) {
        Long += "Riadok " + std::to_string(Line) + "\n";
    }
    WriteRules(Long);
    TForm3 Rules;
    QPlainTextEdit& Memo = View(Rules);
    // The first showing leaves the memo at its end, so it is the second that proves the window
    // goes back to the top.
    for (int Showing = 1; Showing <= 2; ++Showing) {
        int FirstShown = -1;
        int ScrollRange = 0;
        WhileShown(Rules, [&] {
            FirstShown = Memo.cursorForPosition({0, 0}).blockNumber();
            ScrollRange = Memo.verticalScrollBar()->maximum();
            // The player reads on to the end before closing the window.
            QTest::keyClick(&Memo, Qt::Key_End, Qt::ControlModifier);
        });
        EXPECT_EQ(FirstShown, 0) << "showing " << Showing;
        EXPECT_GT(ScrollRange, 0) << "the text must not fit for this test";
    }
}

TEST_F(TRulesTest, ShippedRulesFitTheMemoWithoutScrolling) {
    TForm3 Rules;
    QPlainTextEdit& Memo = View(Rules);
    QString Family;
    // A range of 0 means that everything fits, so starting from -1 makes the test fail if the
    // lambda never ran.
    int ScrollRange = -1;
    WhileShown(Rules, [&] {
        Family = QFontInfo(Memo.font()).family();
        ScrollRange = Memo.verticalScrollBar()->maximum();
    });
    EXPECT_EQ(Family.toStdString(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(Memo.font()).pointSize(), 10);
    EXPECT_EQ(ScrollRange, 0) << "lines below the memo's edge";
}

// The shipped file's lines, split here by hand: the file ends each line with
// a line feed alone.
std::vector<std::string> ShippedRulesLines() {
    std::ifstream File(std::string(KRELVINA_DATA_DIR) + "/pravidla.txt", std::ios::binary);
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(File, Line);) {
        Lines.push_back(Line);
    }
    return Lines;
}

TEST_F(TRulesTest, ShippedRulesAreShownLineForLine) {
    const std::vector<std::string> Expected = ShippedRulesLines();
    // An empty expectation would equal the empty memo of a missing file, and the comparison below
    // would pass on nothing.
    ASSERT_GT(Expected.size(), 1u) << "the shipped rules are missing";
    TForm3 Rules;
    EXPECT_EQ(Rules.Memo1.Lines(), Expected);
}

} // namespace
