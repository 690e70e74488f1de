#pragma once

#include <QString>
#include <QStringList>

// The calls that publish a file, seen from outside: this test program runs again as a worker
// ("worker" followed by the arguments) under strace, which records the flushes, links, renames
// and permission changes of its main thread.
struct PublishTrace
{
    bool ran = false;  // false: strace is missing or may not trace here (why says so)
    QString why;
    int exitCode = -1; // the worker's, -1 when it crashed
    QString output;    // the worker's standard output
    QStringList calls; // one traced call a line, in order
};
PublishTrace traceWorker(const QStringList& arguments);

// Empty when the calls show the file published as target in the order that survives a power
// cut: the new file's data flushed, then the file renamed over target, then target's folder
// flushed; and the new file's permissions never changed after its creation. Else what is wrong.
QString checkPublishOrder(const QStringList& calls, const QString& target);
