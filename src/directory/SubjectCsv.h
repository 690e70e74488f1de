#pragma once

#include "StoreValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class AppContext;

// Writes subjects of the store to a CSV file that spreadsheets and statistics
// programs open: UTF-8 with a byte-order mark, comma separated, every field quoted (quotes,
// commas and line breaks inside a field survive), records ended by CR LF, a header row, then
// one row per subject: code, names, particulars, group, date, time, the six scores and the
// answers, in stored order.
//
// Rows are read and written one at a time, never collected. The file is published whole
// (PublishedFile), so a failed export leaves the target as it was and no partial file behind;
// lastError() then says why in Persian when the disk refused it. The program's own database
// files are never written over.
class SubjectCsv
{
public:
    explicit SubjectCsv(const AppContext& context);

    // Called about every 10 ms while rows are written, so a window stays served.
    void setServe(std::function<void()> serve) { m_serve = std::move(serve); }

    // Writes the subjects the filter covers. False when the rows cannot be read or the file
    // cannot be written; lastError() then says why.
    bool write(const QString& target, const SubjectFilter& filter = SubjectFilter::everyone());

    qint64 rowsWritten() const { return m_rows; }
    QString lastError() const { return m_error; }

    // The header row's fields: the stored field names.
    static QStringList header();
    // One field as written: a text that a spreadsheet would run as a formula (it begins with
    // =, +, -, @ or their full-width forms, also after blanks, or with a tab or a carriage
    // return) gets an apostrophe in front, then the field is quoted.
    static void appendField(QByteArray& line, QStringView text);
    static void appendField(QByteArray& line, const char* utf8, qsizetype size);

private:
    bool fail(const QString& error);

    const AppContext& m_context;
    std::function<void()> m_serve;
    qint64 m_rows = 0;
    QString m_error;
};
