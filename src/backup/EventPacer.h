#pragma once

#include <QElapsedTimer>

// Serves the window on a clock during a long copy: pending events run when at least the
// interval has passed since the last pass, and once more at the end, however small or large
// the pieces of work between two calls are. Keeps the longest gap between two passes.
class EventPacer
{
public:
    explicit EventPacer(int intervalMs = 10);

    // After a piece of work: lets events through when the interval has passed.
    void tick();
    // At the end of the work: lets events through once.
    void finish();

    int passes() const { return m_passes; }
    // The longest time between two passes (or from the start to the first), in milliseconds.
    double longestGapMs() const { return double(m_longestGapNs) / 1e6; }

private:
    void pass();

    QElapsedTimer m_clock;
    qint64 m_intervalNs;
    qint64 m_lastPassNs = 0;
    qint64 m_longestGapNs = 0;
    int m_passes = 0;
};
