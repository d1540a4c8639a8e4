#pragma once

#include <ostream>

// Tables of cases live in each test file's unnamed namespace; printing a row
// as its name must live there too, so this is declared in it.
namespace {

// A row of a table of cases shows as its name, in the test's name too.
template <class TCase>
requires requires(const TCase& Case) {
    Case.Name;
}
void PrintTo(const TCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

} // namespace
