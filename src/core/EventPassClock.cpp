/*
 * Keeps one timer running since the last pass. pass() records that gap in microseconds before
 * letting events run, then restarts the timer, so msUntilDue counts from the end of the pass.
 */
#include "EventPassClock.h"

#include <QCoreApplication>

#include <algorithm>

EventPassClock::EventPassClock(int intervalMs, QEventLoop::ProcessEventsFlags flags)
    : m_intervalMs(intervalMs)
    , m_flags(flags)
{
    m_sincePass.start();
}

int EventPassClock::msUntilDue() const
{
    return int(std::max<qint64>(0, m_intervalMs - m_sincePass.elapsed()));
}

void EventPassClock::pass(QEventLoop::ProcessEventsFlags flags)
{
    m_longestGapUs = std::max(m_longestGapUs, m_sincePass.nsecsElapsed() / 1000);
    QCoreApplication::processEvents(flags);
    m_sincePass.restart();
}
