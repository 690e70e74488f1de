/*
 * Runs this test program again as a worker under strace and checks, from the logged system calls,
 * that a file was published in order. Its data must be flushed before it is renamed over the
 * target, the folder must be flushed after the rename, and neither may change permissions.
 * `traceWorker` records the calls, exit code and output. `checkPublishOrder` scans the calls in
 * order, and follows a `linkat` from /proc/self/fd when the file was written without a name.
 */
#include "PublishTrace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Only these calls reach the log, so every line is a flush, a rename, a link or a permission
// change.
const QString tracedCalls =
    QStringLiteral("fsync,fdatasync,rename,renameat,renameat2,linkat,chmod,fchmod,fchmodat");

// "fsync(7</folder/file>) = 0": the handle and the path strace names it by.
const QRegularExpression flushCall(QStringLiteral("^f(?:data)?sync\\((\\d+)<([^>]*)>"));
// The quoted texts of a call: the paths of a rename or a link.
const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));

QStringList pathsOf(const QString& call)
{
    // The pattern keeps escaped quotes inside a capture, so a path containing a quote stays whole.
    QStringList paths;
    for (auto match = quoted.globalMatch(call); match.hasNext();)
        paths << match.next().captured(1);
    return paths;
}

struct Flush
{
    int index;
    int handle;
    QString path;
};

} // namespace

PublishTrace traceWorker(const QStringList& arguments)
{
    PublishTrace trace;
    QTemporaryDir dir;
    const QString log = dir.filePath("calls");
    // strace itself, once: a system that forbids tracing answers here, not in the check.
    if (QProcess::execute(QStringLiteral("strace"),
                          {"-qq", "-o", QStringLiteral("/dev/null"), "--", "true"})
        != 0) {
        trace.why = QStringLiteral("strace is missing or may not trace here");
        return trace;
    }
    QProcess process;
    process.setProgram(QStringLiteral("strace"));
    // Paths named in full (-s), handles named by their paths (-y); the main thread only, where
    // files are published.
    process.setArguments(QStringList{"-qq", "-y", "-s", "4096", "-e",
                                     QStringLiteral("trace=") + tracedCalls, "-o", log, "--",
                                     QCoreApplication::applicationFilePath(), "worker"}
                         + arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    // Waits at most two minutes; whatever was logged by then is still read.
    process.waitForFinished(120000);
    trace.ran = true;
    // A crash or kill is reported as -1 instead of an exit code.
    trace.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    trace.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    QFile file(log);
    if (file.open(QIODevice::ReadOnly))
        trace.calls = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return trace;
}

QString checkPublishOrder(const QStringList& calls, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    int renamed = -1;
    QString from;
    QList<Flush> flushes;
    for (int i = 0; i < calls.size(); ++i) {
        const QString& call = calls.at(i);
        if (const auto match = flushCall.match(call); match.hasMatch())
            flushes.append({i, match.captured(1).toInt(), match.captured(2)});
        if (call.startsWith(QLatin1String("rename"))) {
            const QStringList paths = pathsOf(call);
            // A later rename over the same target replaces an earlier one, so the last one is
            // checked.
            if (paths.size() >= 2 && paths.at(1) == target) {
                renamed = i;
                from = paths.at(0);
            }
        }
    }
    if (renamed < 0)
        return QStringLiteral("nothing was renamed over %1").arg(target);

    // The new file is the one renamed: by its name, or (written unnamed) by the handle linked
    // to that name, flushed before the link.
    int handle = -1;
    int flushedBy = renamed;
    // A link from /proc/self/fd/N to the renamed source means the data was written through handle
    // N. That data must then be flushed before the link, not merely before the rename.
    for (int i = 0; i < renamed; ++i) {
        if (!calls.at(i).startsWith(QLatin1String("linkat(")))
            continue;
        const QStringList paths = pathsOf(calls.at(i));
        static const QRegularExpression self(QStringLiteral("^/proc/self/fd/(\\d+)$"));
        if (paths.size() >= 2 && paths.at(1) == from)
            if (const auto match = self.match(paths.at(0)); match.hasMatch()) {
                handle = match.captured(1).toInt();
                flushedBy = i;
            }
    }
    bool dataFlushed = false;
    bool folderFlushed = false;
    for (const Flush& flush : std::as_const(flushes)) {
        // A flush of the linked handle counts when strace names it by a path in the target's
        // folder that starts with '#'.
        const bool unnamedCopy = flush.handle == handle && flush.path.startsWith(folder + QLatin1String("/#"));
        if (flush.index < flushedBy && (flush.path == from || unnamedCopy))
            dataFlushed = true;
        // Only a flush of the folder after the rename counts.
        if (flush.index > renamed && flush.path == folder)
            folderFlushed = true;
    }
    if (!dataFlushed)
        return QStringLiteral("the data of %1 was not flushed before it was renamed over %2")
            .arg(from, target);
    if (!folderFlushed)
        return QStringLiteral("the folder %1 was not flushed after the rename").arg(folder);
    // Any chmod call naming the source, the target or the handle fails the check: with handle 5,
    // "fchmod(5<" matches.
    for (const QString& call : calls)
        if (call.contains(QLatin1String("chmod"))
            && (call.contains(from) || call.contains(target)
                || (handle >= 0 && call.contains(QStringLiteral("(%1<").arg(handle)))))
            return QStringLiteral("permissions changed after creation: %1").arg(call);
    // Empty text means every condition held.
    return QString();
}
