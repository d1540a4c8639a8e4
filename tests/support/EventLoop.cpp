#include "EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

void RunEventLoopFor(int Milliseconds) {
    QEventLoop Loop;
    QTimer::singleShot(Milliseconds, &Loop, &QEventLoop::quit);
    Loop.exec();
}

// A timer alone does not promise the wait: Windows' loop can see it expire
// while it still has events to handle.
void RunEventLoopBriefly() {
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
