#include "EventPacer.h"

#include <QCoreApplication>

EventPacer::EventPacer(int intervalMs)
    : m_intervalNs(qint64(intervalMs) * 1000000)
{
    m_clock.start();
}

void EventPacer::tick()
{
    if (m_clock.nsecsElapsed() - m_lastPassNs >= m_intervalNs)
        pass();
}

void EventPacer::finish()
{
    pass();
}

void EventPacer::pass()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_longestGapNs = qMax(m_longestGapNs, now - m_lastPassNs);
    QCoreApplication::processEvents();
    ++m_passes;
    // The next interval counts from the end of this pass, so a slow repaint does not turn
    // every following call into a pass.
    m_lastPassNs = m_clock.nsecsElapsed();
}
