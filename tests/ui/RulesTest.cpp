#include "UiFixture.h"
#include "unit3.h"

#include <QApplication>
#include <filesystem>
#include <fstream>

namespace {

class TRulesTest : public TUiTest {
protected:
    void WriteRules(const std::string& Content) {
        std::ofstream("pravidla.txt", std::ios::binary) << Content;
    }
};

TEST_F(TRulesTest, EachLineOfTheFileIsALineOfTheMemo) {
    struct TCase {
        const char* Name;
        std::string Content;
        std::vector<std::string> Lines;
    };
    const TCase Cases[] = {
        {"three lines", "Cieľ hry\nOvládanie\nKoniec\n", {"Cieľ hry", "Ovládanie", "Koniec"}},
        {"no final line break", "jeden\ndva", {"jeden", "dva"}},
        {"empty line inside", "a\n\nb\n", {"a", "", "b"}},
        {"empty file", "", {}},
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

TEST_F(TRulesTest, LongRulesOpenAtTheirFirstLine) {
    std::string Content;
    for (int Line = 0; Line < 200; ++Line) {
        Content += "riadok " + std::to_string(Line) + "\n";
    }
    WriteRules(Content);
    TForm3 Rules;
    Rules.Show();
    QApplication::processEvents();
    EXPECT_EQ(Rules.Memo1.TopLine(), 0);
    EXPECT_EQ(Rules.Memo1.Lines().size(), 200u);
}

TEST_F(TRulesTest, ShippedRulesAreShown) {
    TForm3 Rules;
    const auto Lines = Rules.Memo1.Lines();
    ASSERT_FALSE(Lines.empty());
    EXPECT_NE(Lines.front(), "Memo1");
}

} // namespace
