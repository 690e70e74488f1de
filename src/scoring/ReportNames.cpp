/*
 * Builds a report's title and file name from fixed text, an optional group or code, and the print
 * date in the Persian calendar. fileNamePart turns any text into something usable in a file name.
 * It is applied to the group or code and again to the whole stem with the date.
 */
#include "ReportNames.h"

#include "PersianDate.h"
#include "ReportLayout.h"

namespace ReportNames {

namespace {

// "1404/09/21" as a file name allows it: "1404-09-21".
QString datePart(const QDate& printed)
{
    return PersianDate(printed, 0).replace(QLatin1Char('/'), QLatin1Char('-'));
}

Name named(const QString& title, const QString& fileStem, const QDate& printed)
{
    // The stem and date are joined with a space and cleaned together.
    return {title, fileNamePart(fileStem + QLatin1Char(' ') + datePart(printed))};
}

} // namespace

Name allSubjects(const QDate& printed)
{
    return named(QStringLiteral("گزارش نتایج همه آزمودنی‌ها"),
                 QStringLiteral("نتایج همه آزمودنی‌ها"), printed);
}

Name group(const QString& group, const QDate& printed)
{
    return named(QStringLiteral("گزارش نتایج گروه «%1»").arg(group),
                 QStringLiteral("نتایج گروه %1").arg(fileNamePart(group)), printed);
}

Name sheet(const QString& code, const QDate& printed)
{
    return named(QStringLiteral("برگه نتیجه آزمودنی با کد %1").arg(code),
                 QStringLiteral("برگه نتیجه آزمودنی %1").arg(fileNamePart(code)), printed);
}

// Each character in refused, and each control character, becomes '-'. Leading and trailing blanks
// and dots are then dropped, so "a/b. " becomes "a-b", and text made only of such characters
// becomes empty.
QString fileNamePart(const QString& text)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString part;
    part.reserve(text.size());
    for (const QChar ch : text)
        part += (refused.contains(ch) || ch.category() == QChar::Other_Control) ? QLatin1Char('-')
                                                                              : ch;
    while (!part.isEmpty() && (part.front().isSpace() || part.front() == QLatin1Char('.')))
        part.remove(0, 1);
    while (!part.isEmpty() && (part.back().isSpace() || part.back() == QLatin1Char('.')))
        part.chop(1);
    return part;
}

void apply(Report::Document& document, const Name& name)
{
    document.title = name.title;
    document.fileName = name.fileName;
}

} // namespace ReportNames
