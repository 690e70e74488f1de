/*
 * Converts a "|"-separated filter into Qt's ";;"-separated list, handling one
 * description-and-patterns pair at a time.
 */
#include "FileDialogFilter.h"

#include <QStringList>

namespace FileDialogFilter {

QString toQt(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read in pairs, so an odd trailing part is dropped; "Text|*.txt;*.log" becomes
    // "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt separates patterns with blanks, the "|" form with ";".
        const QString written = parts.at(i + 1).trimmed();
        const QString patterns =
            written.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // A pair whose pattern part is blank gives no entry.
        if (patterns.isEmpty())
            continue;
        QString description = parts.at(i).trimmed();
        // A description that already shows its patterns shows them in Qt's form.
        const QString shown = QLatin1Char('(') + written + QLatin1Char(')');
        if (description.contains(shown))
            description.replace(shown, QLatin1Char('(') + patterns + QLatin1Char(')'));
        else
            description = (description.isEmpty() ? patterns : description) + QStringLiteral(" (")
                + patterns + QLatin1Char(')');
        entries.append(description);
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace FileDialogFilter
