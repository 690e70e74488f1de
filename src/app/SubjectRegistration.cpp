#include "SubjectRegistration.h"

#include "Database.h"
#include "RecordView.h"
#include "SubjectCode.h"

#include <sqlite3.h>

namespace {

// True when the database refused a row because its key is taken. Drivers that give only the
// primary result code are read by the text SQLite gives with it.
bool isUsedKey(int resultCode, const QString& detail)
{
    if (resultCode == SQLITE_CONSTRAINT_UNIQUE || resultCode == SQLITE_CONSTRAINT_PRIMARYKEY)
        return true;
    return resultCode == SQLITE_CONSTRAINT && detail.contains(QLatin1String("UNIQUE"));
}

RegistrationResult refused(int resultCode, const QString& detail)
{
    RegistrationResult result;
    result.codeInUse = isUsedKey(resultCode, detail);
    result.message = Database::describeFailure(resultCode);
    // A fault of the program itself (a field the table lacks) is named as it is.
    if (resultCode == 0 && !detail.isEmpty())
        result.message += QLatin1Char('\n') + detail;
    return result;
}

} // namespace

RegistrationResult StoreNewSubject(RecordView& subjects, RecordView& answers,
                                   const QString& typedCode)
{
    // One spelling in both rows, so every later look-up finds the subject in both tables.
    const QString code = SubjectCodeText(typedCode);
    Database::Transaction transaction(subjects.filePath());
    if (!transaction.isActive())
        return refused(transaction.failureCode(), QString());
    subjects.setField(QStringLiteral("Code"), code);
    answers.append();
    answers.setField(QStringLiteral("Code"), code);
    if (!answers.commit())
        return refused(answers.lastErrorCode(), answers.lastError());
    if (!subjects.commit())
        return refused(subjects.lastErrorCode(), subjects.lastError());
    if (!transaction.commit())
        return refused(transaction.failureCode(), QString());
    RegistrationResult result;
    result.stored = true;
    return result;
}
