/*
 * Runs this test program again as a worker inside new user and mount namespaces. There a shell
 * mounts a tmpfs of the given size on the folder and then runs the worker in its place. The result
 * separates a system that refused the mount or the namespaces from a worker that ran, and keeps
 * the worker's exit code and trimmed standard output.
 */
#include "SmallDisk.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// The exit code the shell gives when the mount itself failed.
constexpr int mountFailed = 97;

} // namespace

SmallDiskRun runOnSmallDisk(const QString& folder, int kilobytes, const QStringList& arguments)
{
    SmallDiskRun run;
    QProcess process;
    process.setProgram(QStringLiteral("unshare"));
    // In the shell, $1 and $2 are the size and the folder. After shift 2, "$@" is the program
    // path, "worker" and the arguments, and exec runs them in place of the shell, so the exit code
    // is the worker's own.
    process.setArguments(
        QStringList{"--user", "--map-root-user", "--mount", "sh", "-c",
                    QStringLiteral("mount -t tmpfs -o size=\"$1\"k tmpfs \"$2\" || exit %1; "
                                   "shift 2; exec \"$@\"")
                        .arg(mountFailed),
                    "sh", QString::number(kilobytes), folder,
                    QCoreApplication::applicationFilePath(), "worker"}
        + arguments);
    process.start();
    if (!process.waitForStarted()) {
        run.why = QStringLiteral("unshare cannot be started: ") + process.errorString();
        return run;
    }
    process.waitForFinished(120000);
    run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // Exit code 97 comes from the failed mount, and a standard error starting with "unshare:"
    // means unshare itself was refused. A crash never counts as refused, because NormalExit is
    // required.
    const bool refused = process.exitStatus() == QProcess::NormalExit
        && (process.exitCode() == mountFailed || errors.startsWith(QLatin1String("unshare:")));
    if (refused) {
        run.why = QStringLiteral("no small file system here: ") + errors;
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.ran = true;
    return run;
}
