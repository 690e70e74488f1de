#include "LeadingNumber.h"

namespace {
bool isBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}
} // namespace

double leadingNumber(const QString& text)
{
    int pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    QString number;
    if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-'))
        number += text.at(pos++);
    bool pointSeen = false;
    bool digitSeen = false;
    for (; pos < text.size(); ++pos) {
        const QChar ch = text.at(pos);
        if (ch >= u'0' && ch <= u'9') {
            number += ch;
            digitSeen = true;
        } else if (ch == u'.' && !pointSeen) {
            pointSeen = true;
            number += ch;
        } else {
            break;
        }
    }
    // A sign or point alone, as in "+x" or "-.", has no digit and reads as 0.
    if (!digitSeen)
        return 0.0;
    // A trailing point is dropped, so "5." converts as "5".
    if (number.endsWith(u'.'))
        number.chop(1);
    // QString::toDouble reads the C locale's form, never the user's.
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}
