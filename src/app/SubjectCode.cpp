/*
 * Normalises typed subject codes and proposes the next free one. All arithmetic is done on digit
 * text, so long codes never overflow an integer.
 */
#include "SubjectCode.h"

#include "AsciiDigits.h"
#include "RecordView.h"

QString SubjectCodeText(const QString& typed)
{
    return asciiDigits(typed).trimmed();
}

// Only spaces are skipped, not other blanks. For example, "  007b" skips two spaces, reads "007",
// and strips it to "7".
QString LeadingCodeNumber(const QString& code)
{
    int start = 0;
    while (start < code.size() && code.at(start) == QLatin1Char(' '))
        ++start;
    int end = start;
    while (end < code.size() && code.at(end) >= QLatin1Char('0') && code.at(end) <= QLatin1Char('9'))
        ++end;
    QString digits = code.mid(start, end - start);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

// The digits are carried from the right. For example, "199" becomes "200". When every digit is 9,
// as in "99", each turns to 0 and a leading 1 gives "100". The input is assumed to hold digits
// only.
QString IncrementDecimal(const QString& digits)
{
    QString result = digits.isEmpty() ? QStringLiteral("0") : digits;
    for (int i = result.size() - 1; i >= 0; --i) {
        if (result.at(i) != QLatin1Char('9')) {
            result[i] = QChar(result.at(i).unicode() + 1);
            return result;
        }
        result[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + result;
}

QString NextSubjectCode(RecordView& subjects)
{
    // The most recently stored subject; none means the operator types the first code.
    if (!subjects.moveLast())
        return QString();
    QString candidate = IncrementDecimal(LeadingCodeNumber(subjects.text(QStringLiteral("Code"))));
    // Each candidate already held by a subject is raised by one and looked up again. The loop ends
    // on the first code no row has.
    for (;;) {
        subjects.setFilter(QStringLiteral("code='") + candidate + QStringLiteral("'"));
        if (subjects.isEmpty())
            return candidate;
        candidate = IncrementDecimal(candidate);
    }
}
