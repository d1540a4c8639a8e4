// What the command line asks for. It is read before Qt starts, so that the
// help, the version and a refused option need no display; Qt's own options
// are let through for Qt to read.
#pragma once

#include <string>
#include <vector>

enum class TCommandLineAction { Play, Help, Version, Refuse };

struct TCommandLineAnswer {
    TCommandLineAction Action = TCommandLineAction::Play;
    std::string Out;   // what goes to standard output
    std::string Error; // what goes to standard error
    int ExitCode = 0;  // the program's exit code unless it plays
};

// Arguments is the command line without the program's name. Options are read
// from the left; the first of ours, or the first that is wrong, decides.
TCommandLineAnswer ReadCommandLine(const std::vector<std::string>& Arguments);
