#include "SubjectCsv.h"

#include "Database.h"
#include "Scoring.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <csv.h>

namespace {

// The subject's fields of IDE in the order they are written.
const QStringList ideFields = {"Code", "FName", "LName", "Sen", "Jens", "Taahol",
                               "Tahsil", "Group", "Date", "Time"};
// The fields a filter may name (the directory's columns).
const QStringList filterFields = {"Code", "FName", "LName", "Group"};

QStringList scoreFields()
{
    QStringList fields;
    for (const Scoring::Subscale& subscale : Scoring::subscales())
        fields << subscale.field;
    return fields;
}

QStringList answerFields()
{
    QStringList fields;
    for (int item = 1; item <= 31; ++item)
        fields << QString::number(item);
    return fields;
}

bool startsFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace

SubjectCsv::SubjectCsv(const QString& databaseFile) : m_databaseFile(databaseFile) {}

QStringList SubjectCsv::header()
{
    return ideFields + scoreFields() + answerFields();
}

void SubjectCsv::appendField(QByteArray& line, QStringView text)
{
    QByteArray bytes = text.toUtf8();
    if (startsFormula(text))
        bytes.prepend('\'');
    // A quoted field is at most twice as long as its text plus the two quotes.
    const qsizetype start = line.size();
    line.resize(start + 2 * bytes.size() + 2);
    const size_t written =
        csv_write(line.data() + start, size_t(line.size() - start), bytes.constData(),
                  size_t(bytes.size()));
    line.resize(start + qsizetype(written));
}

bool SubjectCsv::fail(const QString& error)
{
    m_error = error;
    return false;
}

bool SubjectCsv::write(const QString& target, const QString& filterField,
                       const QString& filterValue)
{
    m_rows = 0;
    m_error.clear();
    QString field;
    for (const QString& known : filterFields)
        if (known.compare(filterField.trimmed(), Qt::CaseInsensitive) == 0)
            field = known;
    if (field.isEmpty() && !filterField.trimmed().isEmpty())
        return fail(QStringLiteral("No field %1 to choose subjects by").arg(filterField));

    QString error;
    QSqlDatabase db = Database::connection(m_databaseFile, &error);
    if (!db.isOpen())
        return fail(error);
    QStringList columns;
    for (const QString& name : ideFields + scoreFields())
        columns << QStringLiteral("IDE.") + Database::quoted(name);
    for (const QString& name : answerFields())
        columns << QStringLiteral("Answer.") + Database::quoted(name);
    // A subject without an answer row is still written, with empty answers.
    QString sql = QStringLiteral("SELECT %1 FROM IDE LEFT JOIN Answer ON Answer.Code = IDE.Code")
                      .arg(columns.join(QLatin1Char(',')));
    if (!field.isEmpty())
        sql += QStringLiteral(" WHERE IDE.") + Database::quoted(field) + QStringLiteral(" = ?");
    sql += QStringLiteral(" ORDER BY IDE.rowid");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return fail(query.lastError().text());
    if (!field.isEmpty())
        query.addBindValue(filterValue);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!query.exec())
        return fail(query.lastError().text());

    QByteArray line("\xEF\xBB\xBF");
    const QStringList names = header();
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0)
            line.append(',');
        appendField(line, names.at(i));
    }
    line.append("\r\n");
    if (file.write(line) != line.size())
        return fail(file.errorString());

    const int count = int(names.size());
    QElapsedTimer clock;
    clock.start();
    while (query.next()) {
        line.clear();
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                line.append(',');
            appendField(line, query.value(i).toString());
        }
        line.append("\r\n");
        if (file.write(line) != line.size())
            return fail(file.errorString());
        ++m_rows;
        if (m_serve && clock.elapsed() >= 10) {
            m_serve();
            clock.restart();
        }
    }
    // A read that stopped early must not pass for the whole list.
    if (query.lastError().isValid())
        return fail(query.lastError().text());
    query.finish();
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
