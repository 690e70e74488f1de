#include "SubjectCsv.h"

#include "Database.h"
#include "PublishedFile.h"
#include "Scoring.h"
#include "SqliteFile.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <csv.h>
#include <sqlite3.h>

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

// The signs that make a spreadsheet read a cell as a formula, in their ASCII and full-width
// forms.
bool isFormulaSign(char16_t letter)
{
    switch (letter) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\uFF1D':
    case u'\uFF0B':
    case u'\uFF0D':
    case u'\uFF20':
        return true;
    default:
        return false;
    }
}

// A sign first, or first after blanks (which spreadsheets skip); or a tab or carriage return
// first, which some read as the start of another cell.
bool startsFormula(QStringView text)
{
    if (text.startsWith(u'\t') || text.startsWith(u'\r'))
        return true;
    for (const QChar letter : text)
        if (!letter.isSpace())
            return isFormulaSign(letter.unicode());
    return false;
}

bool startsFormula(const char* utf8, qsizetype size)
{
    if (size == 0)
        return false;
    // Most fields begin with an ASCII letter or digit: told without decoding the text.
    const auto first = uchar(utf8[0]);
    if (first < 0x80 && first != ' ' && (first < '\t' || first > '\r'))
        return isFormulaSign(first);
    return startsFormula(QString::fromUtf8(utf8, size));
}

} // namespace

SubjectCsv::SubjectCsv(const QString& databaseFile) : m_databaseFile(databaseFile) {}

QStringList SubjectCsv::header()
{
    return ideFields + scoreFields() + answerFields();
}

void SubjectCsv::appendField(QByteArray& line, const char* utf8, qsizetype size)
{
    // A quoted field is at most twice as long as its text, plus an apostrophe and the quotes.
    const qsizetype start = line.size();
    line.resize(start + 2 * size + 4);
    char* out = line.data() + start;
    size_t written = 0;
    if (startsFormula(utf8, size)) {
        // The apostrophe goes inside the opening quote, as if it were the text's first letter.
        QByteArray guarded = '\'' + QByteArray::fromRawData(utf8, size);
        written = csv_write(out, size_t(line.size() - start), guarded.constData(),
                            size_t(guarded.size()));
    } else {
        written = csv_write(out, size_t(line.size() - start), utf8, size_t(size));
    }
    line.resize(start + qsizetype(written));
}

void SubjectCsv::appendField(QByteArray& line, QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    appendField(line, bytes.constData(), bytes.size());
}

bool SubjectCsv::fail(const QString& error)
{
    m_error = error;
    return false;
}

namespace {

// A read-only connection of its own and one statement on it, both closed on every way out.
struct Reader
{
    explicit Reader(const QString& path)
        : file(path, SQLITE_OPEN_READONLY, Database::busyTimeoutMs)
    {
    }
    ~Reader() { sqlite3_finalize(statement); }
    QString error() const { return file.errorText(); }

    // Another program writing the file at that moment is waited for, as everywhere else.
    SqliteFile file;
    sqlite3_stmt* statement = nullptr;
};

} // namespace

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

    // The rows are read with SQLite's own calls: each field's UTF-8 bytes go from the file
    // into the CSV line as they are, with no conversion on the way.
    const QFileInfo source(m_databaseFile);
    if (!source.isFile())
        return fail(QStringLiteral("%1 does not exist").arg(m_databaseFile));
    // Renaming the export over the database it is read from would destroy every subject.
    if (QFileInfo(target).canonicalFilePath() == source.canonicalFilePath())
        return fail(QStringLiteral("%1 is the database itself").arg(target));
    Reader reader(m_databaseFile);
    sqlite3* db = reader.file.handle();
    if (!db)
        return fail(reader.error());
    // One pass over the rows gains little from a large page cache; a small one keeps the
    // export's memory the same whatever the number of subjects.
    sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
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
    const QByteArray sqlText = sql.toUtf8();
    if (sqlite3_prepare_v2(db, sqlText.constData(), int(sqlText.size()),
                           &reader.statement, nullptr)
        != SQLITE_OK)
        return fail(reader.error());
    const QByteArray value = filterValue.toUtf8();
    if (!field.isEmpty())
        sqlite3_bind_text(reader.statement, 1, value.constData(), int(value.size()),
                          SQLITE_TRANSIENT);

    // Each block goes straight to the file, so a full disk shows at the write that hits it.
    PublishedFile file(target);
    if (!file.open())
        return fail(file.errorText());

    // Lines are gathered into blocks, each handed to the file in one call.
    constexpr qsizetype blockSize = 256 * 1024;
    QByteArray block;
    block.reserve(blockSize + 64 * 1024);
    block.append("\xEF\xBB\xBF");
    const QStringList names = header();
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0)
            block.append(',');
        appendField(block, names.at(i));
    }
    block.append("\r\n");

    const int count = sqlite3_column_count(reader.statement);
    QElapsedTimer clock;
    clock.start();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(reader.statement)) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                block.append(',');
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(reader.statement, i));
            appendField(block, text ? text : "", sqlite3_column_bytes(reader.statement, i));
        }
        block.append("\r\n");
        ++m_rows;
        if (block.size() >= blockSize) {
            if (!file.write(block))
                return fail(file.errorText());
            block.resize(0); // keeps its capacity for the next block
        }
        if (m_serve && clock.elapsed() >= 10) {
            m_serve();
            clock.restart();
        }
    }
    // A read that stopped early must not pass for the whole list.
    if (step != SQLITE_DONE)
        return fail(reader.error());
    if (!file.write(block) || !file.publish())
        return fail(file.errorText());
    return true;
}
