#pragma once

#include <exception>
#include <functional>

// Where the program meets its events: every handler of a click, a key or a
// timer runs through Guard, so an error escaping it is reported, not lost;
// and where the program ends.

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

// Ends the program at once with the exit status, from any depth of handlers:
// what the standard streams hold is written out, then the process ends, and
// every window goes with it in the same moment. Nothing is taken down one
// window at a time: wine with no window manager waits 2 s for each window
// hidden, and after an unexpected error nothing more should run.
[[noreturn]] void EndProgram(int ExitCode);
