#pragma once

#include <functional>
#include <memory>

class QTimer;

// A periodic timer with an interval in milliseconds and an enabled flag.
// Its handler runs inside the event boundary: an error it raises is shown
// in the standard error report and the timer goes on.
class TTimer {
public:
    explicit TTimer(int Interval);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    int Interval() const { return TimerInterval; }
    bool Enabled() const { return IsEnabled; }
    void SetEnabled(bool Enabled);

    std::function<void()> OnTimer;

private:
    std::unique_ptr<QTimer> Timer;
    int TimerInterval;
    bool IsEnabled = false;
};
