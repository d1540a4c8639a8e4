/*
 * Wraps a QTimer whose timeouts reach OnTimer only while enabled and a handler is set.
 */
#include "Timer.h"

#include "EventBoundary.h"

#include <QTimer>

TTimer::TTimer(int Interval) : Timer(std::make_unique<QTimer>()), TimerInterval(Interval) {
    // A coarse timer would stretch a 20 ms interval to 30 ms.
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(Interval);
    QObject::connect(Timer.get(), &QTimer::timeout, [this] {
        if (IsEnabled && OnTimer) {
            Guard(OnTimer);
        }
    });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Enabled) {
    IsEnabled = Enabled;
    if (Enabled) {
        // Starting a running QTimer restarts its interval, so enabling twice must leave the
        // current period alone.
        if (!Timer->isActive()) {
            Timer->start();
        }
    } else {
        Timer->stop();
    }
}
