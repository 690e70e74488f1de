/*
 * Normalises typed subject codes and proposes the next free code with arithmetic on decimal text.
 * The last code's leading digits are extracted and incremented, then incremented again for as long
 * as the supplied look-up reports them taken.
 */
#include "SubjectCode.h"

#include "AsciiDigits.h"

QString SubjectCodeText(const QString& typed)
{
    return asciiDigits(typed).trimmed();
}

QString LeadingCodeNumber(const QString& code)
{
    int start = 0;
    while (start < code.size() && code.at(start) == QLatin1Char(' '))
        ++start;
    int end = start;
    while (end < code.size() && code.at(end) >= QLatin1Char('0') && code.at(end) <= QLatin1Char('9'))
        ++end;
    QString digits = code.mid(start, end - start);
    // At least one digit is kept, so "000" becomes "0" rather than empty.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString IncrementDecimal(const QString& digits)
{
    QString result = digits.isEmpty() ? QStringLiteral("0") : digits;
    for (int i = result.size() - 1; i >= 0; --i) {
        if (result.at(i) != QLatin1Char('9')) {
            // The carry stops at the first digit from the right that is not a nine: "129" gives
            // "130".
            result[i] = QChar(result.at(i).unicode() + 1);
            return result;
        }
        result[i] = QLatin1Char('0');
    }
    // This is reached only when every digit was a nine and was turned to zero: "99" becomes "00",
    // then "100".
    return QLatin1Char('1') + result;
}

Stored<QString> NextSubjectCode(const QString& lastCode,
                                const std::function<Stored<bool>(const QString&)>& isTaken)
{
    Stored<QString> proposal;
    QString candidate = IncrementDecimal(LeadingCodeNumber(lastCode));
    // The loop ends only when a candidate is free or a look-up fails.
    for (;;) {
        const Stored<bool> taken = isTaken(candidate);
        if (taken.failed()) {
            proposal.error = taken.error;
            return proposal;
        }
        if (!taken.value) {
            proposal.value = candidate;
            return proposal;
        }
        candidate = IncrementDecimal(candidate);
    }
}
