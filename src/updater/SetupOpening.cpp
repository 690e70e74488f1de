/*
 * Picks the opening from the file's extension and the copy's kind: a .deb, in any letter case,
 * goes to xdg-open or, when asked, pkexec apt-get; other files are refused for an installed copy
 * and otherwise run as they are.
 */
#include "SetupOpening.h"

namespace SetupOpening {

Opening decide(const QString& setupPath, bool installedCopy, bool aptAsked)
{
    if (setupPath.endsWith(QLatin1String(".deb"), Qt::CaseInsensitive)) {
        if (aptAsked)
            return {Way::PackageInstaller, QStringLiteral("pkexec"),
                    {QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("--yes"),
                     setupPath}};
        return {Way::PackageInstaller, QStringLiteral("xdg-open"), {setupPath}};
    }
    if (installedCopy)
        return {Way::Refuse, QString(), {}};
    return {Way::RunProgram, setupPath, {}};
}

} // namespace SetupOpening
