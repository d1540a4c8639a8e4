#include "EventBoundary.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Made on first use: the application object that sets it is itself a
// global, made in no set order with this file's globals.
TErrorReport& Reporter() {
    static TErrorReport Report;
    return Report;
}

} // namespace

void SetErrorReport(TErrorReport Report) {
    Reporter() = std::move(Report);
}

void ReportError(const std::exception& Error) {
    if (Reporter()) {
        Reporter()(Error);
    } else {
        std::fprintf(stderr, "%s\n", Error.what());
    }
}

void EndProgram(int ExitCode) {
    std::fflush(nullptr);
#ifdef _WIN32
    // Unlike ExitProcess, runs no library's clean-up while Qt's objects
    // still live.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(ExitCode));
#endif
    std::_Exit(ExitCode);
}
