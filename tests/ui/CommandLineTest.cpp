// Reading the command line: which answer each list of arguments gets.
#include "CommandLine.h"

#include "NamedCases.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using enum TCommandLineAction;

// One list of arguments and the answer it must get. Quoted is read only when Action is Refuse.
struct TCase {
    const char* Name;
    // Without the program's name: starting it with no arguments is the empty list.
    std::vector<std::string> Arguments;
    TCommandLineAction Action;
    // For a refusal, what its message must quote.
    std::string Quoted;
};

const TCase Cases[] = {
    {"nothing", {}, Play, ""},
    {"help", {"--help"}, Help, ""},
    {"short help", {"-h"}, Help, ""},
    {"version", {"--version"}, Version, ""},
    {"Qt platform then help", {"-platform", "offscreen", "--help"}, Help, ""},
    {"Qt platform with two dashes", {"--platform", "offscreen"}, Play, ""},
    {"Qt options with and without values",
     {"-style", "fusion", "-geometry", "500x600+0+0", "-reverse", "-title", "Hra", "-display",
      ":1"},
     Play,
     ""},
    {"Qt style as one word", {"-style=fusion", "--version"}, Version, ""},
    // The value of a Qt option is Qt's, even when it looks like one of ours.
    {"a Qt option's value", {"-title", "--bogus"}, Play, ""},
    {"unknown long option", {"--bogus"}, Refuse, "--bogus"},
    {"unknown short option", {"-x"}, Refuse, "-x"},
    {"help with a value", {"--help=all"}, Refuse, "--help=all"},
    {"version with one dash", {"-version"}, Refuse, "-version"},
    {"unknown option after a Qt option", {"-platform", "offscreen", "--fast"}, Refuse, "--fast"},
    {"the first decides: unknown first", {"--bogus", "--help"}, Refuse, "--bogus"},
    {"the first decides: help first", {"--help", "--bogus"}, Help, ""},
    {"a file name", {"ulozenahra.dat"}, Refuse, "ulozenahra.dat"},
    {"a lone dash", {"-"}, Refuse, "-"},
    {"an empty argument", {""}, Refuse, ""},
    {"end of options alone", {"--"}, Play, ""},
    {"a word after the end of options", {"--", "--help"}, Refuse, "--help"},
    {"Qt option without its value", {"-platform"}, Refuse, "-platform"},
    {"Qt option with = that takes none", {"-platform=offscreen"}, Refuse, "-platform=offscreen"},
};

// "krelvina 1.0.0" and a line end: the name, and a version of three numbers.
bool IsVersionLine(const std::string& Line) {
    // The space belongs to the name, so the version must follow straight after it.
    const std::string Name = "krelvina ";
    if (!Line.starts_with(Name) || !Line.ends_with("\n")) {
        return false;
    }
    // The checks above guarantee at least 10 characters, so the length cannot wrap below zero. For
    // "krelvina 1.0.0" and its line end it is 15 - 9 - 1 = 5, which gives "1.0.0". The local name
    // hides the enumerator Version here.
    const std::string Version = Line.substr(Name.size(), Line.size() - Name.size() - 1);
    // Two dots, none of them first, last or doubled, leave exactly three runs of digits. "1.0"
    // fails on the count, "1..0" on the doubled dot.
    return std::count(Version.begin(), Version.end(), '.') == 2 &&
           Version.find_first_not_of("0123456789.") == std::string::npos &&
           Version.find("..") == std::string::npos && !Version.starts_with('.') &&
           !Version.ends_with('.');
}

class TCommandLineTest : public testing::TestWithParam<TCase> {};

TEST_P(TCommandLineTest, Answers) {
    const TCase& Case = GetParam();
    const TCommandLineAnswer Answer = ReadCommandLine(Case.Arguments);
    EXPECT_EQ(Answer.Action, Case.Action);
    // Chosen by the expected action, not the one received, so a wrong answer also shows how its
    // texts and exit code differ.
    switch (Case.Action) {
    case Play:
        // The joined text is empty only if both parts are: starting the game prints nothing.
        EXPECT_EQ(Answer.Out + Answer.Error, "");
        break;
    case Help:
        EXPECT_EQ(Answer.ExitCode, 0);
        EXPECT_TRUE(Answer.Out.starts_with("Použitie: krelvina")) << Answer.Out;
        EXPECT_EQ(Answer.Error, "");
        break;
    case Version:
        EXPECT_EQ(Answer.ExitCode, 0);
        EXPECT_TRUE(IsVersionLine(Answer.Out)) << Answer.Out;
        EXPECT_EQ(Answer.Error, "");
        break;
    case Refuse:
        EXPECT_EQ(Answer.ExitCode, 2);
        EXPECT_EQ(Answer.Out, "");
        // The quotation marks are part of the search. For the empty argument it looks for „“,
        // whereas a bare empty string would be found in any message.
        EXPECT_NE(Answer.Error.find("„" + Case.Quoted + "“"), std::string::npos) << Answer.Error;
        // Each refusal must also point the user to the help.
        EXPECT_NE(Answer.Error.find("krelvina --help"), std::string::npos) << Answer.Error;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, TCommandLineTest, testing::ValuesIn(Cases), TCaseName{});

} // namespace
