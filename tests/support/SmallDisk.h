#pragma once

#include <QString>
#include <QStringList>

// A really full disk for a test: this test program runs again as a worker ("worker" followed
// by the arguments) with a small file system of its own (a tmpfs of the given size) mounted
// on folder, in a user and mount namespace of its own, so no rights are needed and nothing
// outside the worker sees it. The worker's files under folder go with it.
struct SmallDiskRun
{
    bool ran = false;  // false: this system does not let an ordinary user mount one (why says so)
    int exitCode = -1; // the worker's, -1 when it crashed
    QString output;    // the worker's standard output
    QString why;
};
SmallDiskRun runOnSmallDisk(const QString& folder, int kilobytes, const QStringList& arguments);
