// Runs the fuzz target once over each file given (or each file in a folder
// given), for a coverage report of the saved-game reader. With
// --outcomes FILE it also checks that each seed named there is accepted or
// refused for the reason written beside it, so every seed keeps reaching the
// path it was made for.
#include "SavedGame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Defined with the fuzz target; the C linkage must match there and here or the program will not
// link. The main below stands in for the one a fuzzing engine would supply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace {

namespace fs = std::filesystem;

struct TOutcome {
    bool Accepted = false;
    std::string Reason; // a piece of the refusal
};

// Each line is a file name, a verdict and a reason, split by tabs; blank lines and lines starting
// with # are skipped. Any verdict other than "accepted" means refused, and a name given twice
// keeps its last line.
std::map<std::string, TOutcome> ReadOutcomes(const fs::path& Path) {
    std::ifstream In(Path);
    if (!In) {
        throw std::runtime_error("cannot read " + Path.string());
    }
    std::map<std::string, TOutcome> Outcomes;
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line.empty() || Line[0] == '#') {
            continue;
        }
        std::istringstream Fields(Line);
        std::string Name, Verdict;
        std::getline(Fields, Name, '\t');
        std::getline(Fields, Verdict, '\t');
        TOutcome Outcome;
        Outcome.Accepted = Verdict == "accepted";
        // Reads to the end of the line, so a reason may hold tabs. Left out, it stays empty, and
        // any refusal then matches.
        std::getline(Fields, Outcome.Reason);
        Outcomes[Name] = Outcome;
    }
    return Outcomes;
}

// Looks one level into a folder, not below it. A path that is not a folder is kept as given.
std::vector<fs::path> FilesIn(const std::vector<fs::path>& Given) {
    std::vector<fs::path> Files;
    for (const fs::path& Path : Given) {
        if (fs::is_directory(Path)) {
            for (const auto& Entry : fs::directory_iterator(Path)) {
                if (Entry.is_regular_file()) {
                    Files.push_back(Entry.path());
                }
            }
        } else {
            Files.push_back(Path);
        }
    }
    return Files;
}

} // namespace

int main(int Argc, char** Argv) {
    std::map<std::string, TOutcome> Expected;
    std::vector<fs::path> Given;
    for (int I = 1; I < Argc; ++I) {
        if (std::strcmp(Argv[I], "--outcomes") == 0 && I + 1 < Argc) {
            Expected = ReadOutcomes(Argv[++I]);
        } else {
            Given.emplace_back(Argv[I]);
        }
    }
    int Accepted = 0, Refused = 0, Wrong = 0, Checked = 0;
    for (const fs::path& Path : FilesIn(Given)) {
        std::ifstream In(Path, std::ios::binary);
        const std::vector<std::uint8_t> Bytes{std::istreambuf_iterator<char>(In), {}};
        TOutcome Outcome{true, {}};
        try {
            // The limits must equal those in the fuzz target, so that the verdict recorded here is
            // for the same decoding.
            DecodeSavedGame(Bytes, {500, 600, 8});
            ++Accepted;
        } catch (const ESavedGameError& Error) {
            Outcome = {false, Error.what()};
            ++Refused;
        }
        // The target decodes again and checks the round trip; a mismatch traps there, ending the
        // run before the summary.
        LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());

        const auto Seed = Expected.find(Path.filename().string());
        if (Seed == Expected.end()) {
            continue;
        }
        ++Checked;
        const TOutcome& Want = Seed->second;
        // A refusal is right only if its message contains the expected piece: a seed refused for
        // another reason counts as wrong.
        const bool Right = Want.Accepted ? Outcome.Accepted
                                         : !Outcome.Accepted && Outcome.Reason.find(Want.Reason) !=
                                                                    std::string::npos;
        if (!Right) {
            ++Wrong;
            std::cerr << Path.string() << ": expected "
                      << (Want.Accepted ? "accepted" : "refused with \"" + Want.Reason + "\"")
                      << ", got " << (Outcome.Accepted ? "accepted" : "refused: " + Outcome.Reason)
                      << "\n";
        }
        // What stays in the map after the loop are seeds no file matched, reported below. A second
        // file of the same name is therefore not checked.
        Expected.erase(Seed);
    }
    for (const auto& [Name, Outcome] : Expected) {
        std::cerr << Name << ": a seed named in the outcomes is missing\n";
        ++Wrong;
    }
    std::cout << Accepted + Refused << " files replayed: " << Accepted << " accepted, " << Refused
              << " refused; " << Checked << " seeds checked, " << Wrong << " not as expected\n";
    return Wrong == 0 ? 0 : 1;
}
