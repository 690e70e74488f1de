#pragma once

#include <QDate>
#include <QString>

namespace Report {
struct Document;
}

// What the preview calls each printed result and the PDF name it proposes for it: which
// report, whose (subject code or group) and the Persian date it was printed.
namespace ReportNames {

struct Name
{
    QString title;    // the preview window's title
    QString fileName; // without ".pdf"
};

Name allSubjects(const QDate& printed);
Name group(const QString& group, const QDate& printed);
Name sheet(const QString& code, const QDate& printed);

// The text with every character a file system may refuse (/ \ : * ? " < > | and control
// characters) made a "-", and without blanks or dots at either end.
QString fileNamePart(const QString& text);

void apply(Report::Document& document, const Name& name);

} // namespace ReportNames
