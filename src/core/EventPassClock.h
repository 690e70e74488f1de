#pragma once

#include <QElapsedTimer>
#include <QEventLoop>

// Paces a long copy or download that runs inside an event handler: the window's events are
// let through when at least an interval has passed since the last pass, not after every
// block, so the work is not slowed by thousands of passes while clicks still act at once.
// It also keeps the longest gap between two passes, which says how late a click may act.
class EventPassClock
{
public:
    static constexpr int defaultIntervalMs = 10;

    // flags: which events a pass lets through (all of them unless told otherwise).
    explicit EventPassClock(int intervalMs = defaultIntervalMs,
                            QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    // Milliseconds left until the next pass is due (0 when it is due now).
    int msUntilDue() const;
    bool due() const { return msUntilDue() == 0; }
    // Lets pending events run (those the clock was made for, or those flags name) and starts
    // the next interval.
    void pass() { pass(m_flags); }
    void pass(QEventLoop::ProcessEventsFlags flags);
    // The longest time between two passes (or since the clock started), in microseconds.
    qint64 longestGapUs() const { return m_longestGapUs; }

private:
    QElapsedTimer m_sincePass;
    int m_intervalMs;
    QEventLoop::ProcessEventsFlags m_flags;
    qint64 m_longestGapUs = 0;
};
