#pragma once

#include "Store.h"

#include <QStringList>
#include <QTest>

// Fills a store with subjects and settings through the Store interface, and reads all of it
// back in one comparable text, for tests that copy data from one store to another.
namespace StoreContents {

// Registers subjects under the codes, in that order, each with particulars, a few answers
// and scores made from its code, so that no two subjects look alike.
inline void addSubjects(Store& store, const QStringList& codes)
{
    for (const QString& code : codes) {
        Subject subject;
        subject.code = code;
        subject.firstName = QStringLiteral("نام ") + code;
        subject.lastName = QStringLiteral("O'Neil\t\\") + code; // quote, tab and backslash
        subject.age = QStringLiteral("31");
        subject.sex = QStringLiteral("زن");
        subject.maritalStatus = QStringLiteral("مجرد");
        subject.education = QStringLiteral("کارشناسي");
        subject.date = QStringLiteral("1402/05/09");
        subject.time = QStringLiteral("14:35");
        subject.group = QStringLiteral("گروه\n") + code;
        QVERIFY2(!store.registerSubject(subject).failed(), qPrintable(code));
        const int seed = int(qHash(code) % 7);
        for (int item = 1; item <= 31; item += 3)
            QVERIFY(!store.saveAnswer(code, item, 1 + (item + seed) % 7).failed());
        Scores scores;
        for (int i = 0; i < int(scores.sums.size()); ++i)
            scores.sums.at(i) = QString::number(seed * 10 + i);
        QVERIFY(!store.storeScores(code, scores).failed());
    }
}

// Everything of the store a copy carries, as lines: each subject in the order of
// registration with its particulars, scores and answers, the wordings, the clinic's name and
// address.
inline QStringList dump(Store& store)
{
    QStringList lines;
    const StoreError failed = store.exportRows(SubjectFilter::everyone(), [&lines](const ExportRow& row) {
        QStringList cells;
        for (const QByteArrayView cell : row)
            cells << QString::fromUtf8(cell);
        lines << cells.join(QLatin1Char('|'));
        return true;
    });
    if (failed.failed())
        lines << QStringLiteral("export failed: ") + failed.reason;
    const Stored<QStringList> wordings = store.questionWordings();
    lines << wordings.value;
    const Stored<ClinicSettings> settings = store.clinicSettings();
    lines << settings.value.name << settings.value.address;
    return lines;
}

} // namespace StoreContents
