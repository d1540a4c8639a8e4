#include "EventBoundary.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Made on first use: the application object that sets it is itself a
// global, made in no set order with this file's globals.
TErrorReport& Reporter() {
    static TErrorReport Report;
    return Report;
}

bool Ending = false;
int ExitStatus = 0;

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
    if (Ending) {
        return;
    }
    Ending = true;
    ExitStatus = ExitCode;
    // Before the main loop has started this does nothing; whoever starts it
    // looks at ProgramEnding first.
    QCoreApplication::exit(ExitCode);
}

bool ProgramEnding() {
    return Ending;
}

int EndExitCode() {
    return ExitStatus;
}
