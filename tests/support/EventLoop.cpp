#include "EventLoop.h"

#include <QEventLoop>
#include <QTimer>

void RunEventLoopFor(int Milliseconds) {
    QEventLoop Loop;
    QTimer::singleShot(Milliseconds, &Loop, &QEventLoop::quit);
    Loop.exec();
}

void RunEventLoopBriefly() {
    constexpr int Milliseconds = 5;
    RunEventLoopFor(Milliseconds);
}
