#pragma once

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop for a few milliseconds and until it has waited at
// least once, as a running program's does: image views show what changed
// when the loop is about to wait. A timer alone does not promise the wait:
// Windows' loop can see it expire while it still has events to handle.
inline void RunEventLoopBriefly() {
    constexpr int Milliseconds = 5;
    QEventLoop Loop;
    bool Waited = false;
    bool TimeUp = false;
    const auto QuitWhenBoth = [&] {
        if (Waited && TimeUp) {
            Loop.quit();
        }
    };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &Loop, [&] {
                         Waited = true;
                         QuitWhenBoth();
                     });
    QTimer::singleShot(Milliseconds, &Loop, [&] {
        TimeUp = true;
        QuitWhenBoth();
    });
    Loop.exec();
}
