#pragma once

#include <QEventLoop>
#include <QTimer>

// Runs the event loop for a few milliseconds, until it has waited at least
// once, as a running program's does: image views show what changed when the
// loop is about to wait.
inline void RunEventLoopBriefly() {
    constexpr int Milliseconds = 5;
    QEventLoop Loop;
    QTimer::singleShot(Milliseconds, &Loop, &QEventLoop::quit);
    Loop.exec();
}
