#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Tables of cases live in each test file's unnamed namespace; printing a row
// as its name must live there too, so this is declared in it.
namespace {

// A row of a table of cases shows as its name, in a failure's message too.
template <class TCase>
requires requires(const TCase& Case) {
    Case.Name;
}
void PrintTo(const TCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// The words of a row's name as one identifier, each word capitalised:
// "in the player's x" names the test InThePlayersX. GoogleTest takes only
// letters, digits and underscores, and refuses two rows of one name.
inline std::string CaseIdentifier(const std::string& Words) {
    std::string Identifier;
    bool WordStarts = true;
    for (const char Letter : Words) {
        const auto Byte = static_cast<unsigned char>(Letter);
        if (Byte == '\'') {
            continue;
        }
        if (Byte >= 0x80 || !std::isalnum(Byte)) {
            WordStarts = true;
            continue;
        }
        Identifier += WordStarts ? static_cast<char>(std::toupper(Byte)) : Letter;
        WordStarts = false;
    }
    return Identifier;
}

// Names each instance of a parameterised test by its row's name, the same in
// every build. Without it GoogleTest numbers the rows and CTest appends the
// row's printed value, which for a row holding pointers differs from build
// to build.
struct TCaseName {
    template <class TCase> std::string operator()(const testing::TestParamInfo<TCase>& Info) const {
        return CaseIdentifier(Info.param.Name);
    }
};

} // namespace
