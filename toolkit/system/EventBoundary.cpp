#include "EventBoundary.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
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
#ifdef __EMSCRIPTEN__
    // The browser keeps a program's runtime alive while its event loop
    // runs; this ends it, and the page says so.
    emscripten_force_exit(ExitCode);
#endif
    std::_Exit(ExitCode);
}
