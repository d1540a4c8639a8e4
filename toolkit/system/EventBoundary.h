#pragma once

#include <exception>
#include <functional>

// Where the program meets its events: every handler of a click, a key or a
// timer runs through Guard, so an error escaping it is reported, not lost;
// and where the program's end is decided, so that every loop can see it.

using TErrorReport = std::function<void(const std::exception& Error)>;

// Who shows an error that escaped a handler; the application sets it.
void SetErrorReport(TErrorReport Report);
void ReportError(const std::exception& Error);

template <class THandler> void Guard(THandler&& Handler) noexcept {
    try {
        Handler();
    } catch (const std::exception& Error) {
        ReportError(Error);
    }
}

// Leaves every running event loop, the nested ones of modal windows and
// boxes too; the first call decides the exit status.
void EndProgram(int ExitCode);
bool ProgramEnding();
int EndExitCode();
