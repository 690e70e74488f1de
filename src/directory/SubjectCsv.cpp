#include "SubjectCsv.h"

#include "AppContext.h"
#include "PublishedFile.h"
#include "Store.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <csv.h>

namespace {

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

SubjectCsv::SubjectCsv(const AppContext& context) : m_context(context) {}

QStringList SubjectCsv::header()
{
    return exportHeader();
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

bool SubjectCsv::write(const QString& target, const SubjectFilter& filter)
{
    m_rows = 0;
    m_error.clear();
    // Renaming the export over a database of the program would destroy what it holds.
    const QString written = QFileInfo(target).canonicalFilePath();
    for (const QString& database : {m_context.mainDatabase(), m_context.settingsDatabase(),
                                    m_context.logoDatabase()})
        if (!written.isEmpty() && written == QFileInfo(database).canonicalFilePath())
            return fail(QStringLiteral("%1 is the database itself").arg(target));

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

    // The store hands each row's UTF-8 cells, which go into the CSV line as they are, with no
    // conversion on the way.
    QElapsedTimer clock;
    clock.start();
    bool fileFailed = false;
    const StoreError error = m_context.store().exportRows(filter, [&](const ExportRow& row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                block.append(',');
            appendField(block, row[i].data() ? row[i].data() : "", row[i].size());
        }
        block.append("\r\n");
        ++m_rows;
        if (block.size() >= blockSize) {
            if (!file.write(block)) {
                fileFailed = true;
                return false;
            }
            block.resize(0); // keeps its capacity for the next block
        }
        if (m_serve && clock.elapsed() >= 10) {
            m_serve();
            clock.restart();
        }
        return true;
    });
    if (fileFailed)
        return fail(file.errorText());
    // A read that stopped early must not pass for the whole list.
    if (error.failed())
        return fail(error.reason.isEmpty() ? error.report(QString()).trimmed() : error.reason);
    if (!file.write(block) || !file.publish())
        return fail(file.errorText());
    return true;
}
