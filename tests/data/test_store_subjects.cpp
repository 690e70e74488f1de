// The subjects, answers and scores of the store, once per back end: codes proposed and kept
// unique, both rows of a subject or neither, and each fault reported as what it is with the
// Persian report the windows show.
#include "AppContext.h"
#include "Database.h"
#include "ScriptedDesktopServices.h"
#include "SmallDisk.h"
#include "Store.h"
#include "StoreBackends.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>

namespace {

using Kind = StoreError::Kind;

Subject subjectWith(const QString& code, const QString& firstName = QStringLiteral("مریم"))
{
    Subject subject;
    subject.code = code;
    subject.firstName = firstName;
    subject.lastName = QStringLiteral("رضايي");
    subject.age = QStringLiteral("34");
    subject.sex = QStringLiteral("زن");
    subject.maritalStatus = QStringLiteral("متأهل");
    subject.education = QStringLiteral("كارشناسي");
    subject.date = QStringLiteral("1403/05/11");
    subject.time = QStringLiteral("10:15:00");
    subject.group = QStringLiteral("C");
    return subject;
}

QStringList fieldsOf(const Subject& s)
{
    return {s.code, s.firstName, s.lastName, s.age, s.sex, s.maritalStatus, s.education,
            s.date, s.time, s.group};
}

Scores scoresOf(const QStringList& sums)
{
    Scores scores;
    for (int i = 0; i < Questionnaire::subscaleCount; ++i)
        scores.sums.at(i) = sums.value(i);
    return scores;
}

QList<int> valuesOf(const Answers& answers)
{
    return QList<int>(answers.values.begin(), answers.values.end());
}

// The second line of the report a window shows: what the fault means and what to do.
QString meaningOf(const StoreError& error)
{
    return error.report(QStringLiteral("not done")).split(QLatin1Char('\n')).value(1);
}

// A write the fault tests try, on a store holding subject "5".
using Write = std::function<StoreError(Store&)>;
QMap<QString, Write> writes()
{
    return {
        {"register", [](Store& s) { return s.registerSubject(subjectWith("6")); }},
        {"save answer", [](Store& s) { return s.saveAnswer("5", 3, 7); }},
        {"save particulars", [](Store& s) { return s.saveParticulars(subjectWith("5", "Ava")); }},
        {"store scores", [](Store& s) { return s.storeScores("5", scoresOf({"9"})); }},
        {"delete", [](Store& s) { return s.deleteSubject("5"); }},
    };
}

// What each write above leaves when it was refused: the store as it was.
void verifyNothingOfTheWriteStored(Store& store)
{
    QCOMPARE(store.subject("6").error.kind, Kind::NotFound);
    QCOMPARE(store.answers("6").error.kind, Kind::NotFound);
    QCOMPARE(store.subject("5").value.firstName, QStringLiteral("مریم"));
    QVERIFY(!store.answers("5").value.isAnswered(3));
    QVERIFY(!store.scores("5").value.isScored());
}

} // namespace

class StoreSubjectsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { StoreBackends::addBackendRows(); }

    void proposesNextCode_data()
    {
        QTest::addColumn<QStringList>("registered"); // in the order they were registered
        QTest::addColumn<QString>("proposal");
        QTest::newRow("none yet") << QStringList() << QString();
        QTest::newRow("12 -> 13") << QStringList{"12"} << "13";
        QTest::newRow("13 and 14 in use") << QStringList{"13", "14", "12"} << "15";
        QTest::newRow("last registered, not largest") << QStringList{"40", "12"} << "13";
        QTest::newRow("last code A7") << QStringList{"A7"} << "1";
        QTest::newRow("A7 past 1 and 2") << QStringList{"1", "2", "A7"} << "3";
        QTest::newRow("leading number 12b") << QStringList{"12b"} << "13";
        QTest::newRow("leading zeros") << QStringList{"007"} << "8";
        QTest::newRow("beyond 64 bits") << QStringList{"99999999999999999999"}
                                        << "100000000000000000000";
    }
    void proposesNextCode()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(QStringList, registered);
        QFETCH(QString, proposal);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QCOMPARE(store.hasSubjects().value, false);
        for (const QString& code : registered)
            QVERIFY(!store.registerSubject(subjectWith(code)).failed());
        const Stored<QString> proposed = store.proposeNextCode();
        QVERIFY(!proposed.failed());
        QCOMPARE(proposed.value, proposal);
        QCOMPARE(store.hasSubjects().value, !registered.isEmpty());
    }

    // A registered subject reads back as registered, by its code in any letter case, with
    // blanks around it or in Persian digits; its answers are all empty, it is not scored.
    void registersAndReadsBack()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        Subject subject = subjectWith(QStringLiteral(" Ab12 "));
        subject.age.clear(); // an empty particular stays empty
        QVERIFY(!store.registerSubject(subject).failed());
        subject.code = QStringLiteral("Ab12");
        for (const QString& code : {"Ab12", "aB12", " AB12 ", "Ab۱۲"}) {
            const Stored<Subject> found = store.subject(code);
            QVERIFY2(!found.failed(), qPrintable(code));
            QCOMPARE(fieldsOf(found.value), fieldsOf(subject));
        }
        const Stored<Answers> answers = store.answers("ab12");
        QVERIFY(!answers.failed());
        QCOMPARE(answers.value.missingItems().size(), Questionnaire::itemCount);
        const Stored<Scores> scores = store.scores("AB12");
        QVERIFY(!scores.failed());
        QVERIFY(!scores.value.isScored());
    }

    // A code another subject has is refused, compared as stored: letter case, surrounding
    // blanks and Persian digits aside. Nothing of the second subject is kept.
    void takenCodeIsRefused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("same") << "5" << "5";
        QTest::newRow("letter case") << "ab" << "AB";
        QTest::newRow("surrounding blanks") << "5" << " 5 ";
        QTest::newRow("Persian digits") << "15" << QStringLiteral("۱۵");
    }
    void takenCodeIsRefused()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith(first)).failed());
        QVERIFY(!store.saveAnswer(first, 1, 4).failed());
        QCOMPARE(store.registerSubject(subjectWith(second, "Other")).kind, Kind::CodeInUse);
        QCOMPARE(store.subject(second).value.firstName, QStringLiteral("مریم"));
        QCOMPARE(store.answers(second).value.at(1), 4); // the first subject's row, untouched
        QCOMPARE(store.proposeNextCode().value, QString::number(first.toInt() + 1));
    }

    // The code is taken in one table only (data made elsewhere): registering it keeps
    // neither row.
    void bothRowsOrNeither()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith("5")).failed());
        if (!fixture->removeAnswerRow("5"))
            QSKIP("the answer row cannot be removed here");
        QCOMPARE(store.registerSubject(subjectWith("5", "Other")).kind, Kind::CodeInUse);
        QCOMPARE(store.answers("5").error.kind, Kind::NotFound);
        QCOMPARE(store.subject("5").value.firstName, QStringLiteral("مریم"));
    }

    void answersAreStoredOneByOne()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith("5")).failed());
        QVERIFY(!store.registerSubject(subjectWith("6")).failed());
        QList<int> expected(Questionnaire::itemCount, 0);
        for (const auto& [item, value] : QList<QPair<int, int>>{{1, 7}, {16, 1}, {31, 4}}) {
            QVERIFY(!store.saveAnswer("5", item, value).failed());
            expected[item - 1] = value;
        }
        QVERIFY(!store.saveAnswer("5", 16, 2).failed()); // a second choice replaces the first
        expected[15] = 2;
        QVERIFY(!store.saveAnswer("5", 31, 0).failed()); // 0 clears
        expected[30] = 0;
        QCOMPARE(valuesOf(store.answers("5").value), expected);
        QCOMPARE(store.answers("6").value.missingItems().size(), Questionnaire::itemCount);

        // Neither an item nor a step outside the questionnaire is stored.
        for (const auto& [item, value] : QList<QPair<int, int>>{{0, 1}, {32, 1}, {2, 8}, {2, -1}})
            QVERIFY(store.saveAnswer("5", item, value).failed());
        QCOMPARE(valuesOf(store.answers("5").value), expected);
    }

    void scoresAndParticularsAreStoredApart()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith("5")).failed());
        const QStringList sums = {"45", "30", "12", "28", "21", "3"};
        QVERIFY(!store.storeScores("5", scoresOf(sums)).failed());
        Subject edited = subjectWith("5", "Nika");
        edited.age = "41";
        QVERIFY(!store.saveParticulars(edited).failed());
        QCOMPARE(fieldsOf(store.subject("5").value), fieldsOf(edited));
        const Stored<Scores> scores = store.scores("5");
        QVERIFY(scores.value.isScored());
        QCOMPARE(QStringList(scores.value.sums.begin(), scores.value.sums.end()), sums);
    }

    void deletingRemovesBothRows()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith("a5")).failed());
        QVERIFY(!store.registerSubject(subjectWith("6")).failed());
        QVERIFY(!store.deleteSubject("A5").failed());
        QCOMPARE(store.subject("a5").error.kind, Kind::NotFound);
        QCOMPARE(store.answers("a5").error.kind, Kind::NotFound);
        QCOMPARE(store.deleteSubject("a5").kind, Kind::NotFound);
        QVERIFY(!store.subject("6").failed());
        // The code is free again.
        QVERIFY(!store.registerSubject(subjectWith("a5")).failed());
    }

    // No subject under the code, or no answer row for it: every operation on it says so and
    // stores nothing.
    void missingRows()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith("5")).failed());
        QCOMPARE(store.subject("99").error.kind, Kind::NotFound);
        QCOMPARE(store.answers("99").error.kind, Kind::NotFound);
        QCOMPARE(store.scores("99").error.kind, Kind::NotFound);
        QCOMPARE(store.saveAnswer("99", 1, 7).kind, Kind::NotFound);
        QCOMPARE(store.storeScores("99", scoresOf({"1"})).kind, Kind::NotFound);
        QCOMPARE(store.saveParticulars(subjectWith("99")).kind, Kind::NotFound);
        QCOMPARE(store.deleteSubject("99").kind, Kind::NotFound);
        QCOMPARE(store.subject("99").error.kind, Kind::NotFound);

        if (!fixture->removeAnswerRow("5"))
            QSKIP("the answer row cannot be removed here");
        QCOMPARE(store.saveAnswer("5", 1, 7).kind, Kind::NotFound);
        QCOMPARE(store.answers("5").error.kind, Kind::NotFound);
        QCOMPARE(store.hasSubjects().value, false); // no subject can be tested
        QVERIFY(!store.subject("5").failed());
        // What is left of the subject can still be removed.
        QVERIFY(!store.deleteSubject("5").failed());
        QCOMPARE(store.subject("5").error.kind, Kind::NotFound);
    }

    // Another program holds the data, or the data cannot be written: each write says which,
    // with the report the windows show, and stores nothing; once the fault ends it succeeds.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("write");
        for (const QString fault : {"busy", "read-only"})
            for (const QString& write : writes().keys())
                QTest::addRow("%s, %s", qPrintable(fault), qPrintable(write)) << fault << write;
    }
    void refusedWrites()
    {
        QFETCH_GLOBAL(QString, backend);
        QFETCH(QString, fault);
        QFETCH(QString, write);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith("5")).failed());
        const bool busy = fault == QLatin1String("busy");
        if (!(busy ? fixture->holdDataElsewhere() : fixture->makeDataReadOnly()))
            QSKIP("this fault cannot be arranged here");
        const StoreError error = writes().value(write)(store);
        QCOMPARE(error.kind, busy ? Kind::Busy : Kind::ReadOnly);
        QCOMPARE(meaningOf(error), fixture->meaningOf(error.kind));
        if (!busy) // data that cannot be written is still read
            QCOMPARE(store.proposeNextCode().value, QStringLiteral("6"));
        fixture->endFaults();
        verifyNothingOfTheWriteStored(store);
        QVERIFY(!writes().value(write)(store).failed());
    }

    // No room for a new subject: the disk is named as full, neither row is kept, and the
    // subject is registered once there is room.
    void fullDisk()
    {
        QFETCH_GLOBAL(QString, backend);
        auto fixture = StoreBackends::freshStore(backend);
        QVERIFY(fixture);
        Store& store = fixture->store();
        QVERIFY(!store.registerSubject(subjectWith("5")).failed());
        if (!fixture->fillDisk())
            QSKIP("the disk cannot be filled here");
        const StoreError error = store.registerSubject(subjectWith("6"));
        QCOMPARE(error.kind, Kind::DiskFull);
        QCOMPARE(meaningOf(error), fixture->meaningOf(Kind::DiskFull));
        fixture->endFaults();
        verifyNothingOfTheWriteStored(store);
        QVERIFY(!store.registerSubject(subjectWith("6")).failed());
    }

    // The files on a really full disk (a small file system of a worker's own): subjects are
    // registered until the disk refuses one, which is named as a full disk and leaves neither
    // of its rows; every subject registered before is whole.
    void reallyFullDisk()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend != QLatin1String("files"))
            QSKIP("a small file system serves the files only");
        QTemporaryDir folder;
        const SmallDiskRun run = runOnSmallDisk(folder.path(), 512, {"fill", folder.path()});
        if (!run.ran)
            QSKIP(qPrintable(run.why));
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.output.split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("refused as a full disk"));
        QCOMPARE(lines.value(1), QStringLiteral("neither row kept"));
        QCOMPARE(lines.value(2), QStringLiteral("every registered subject whole"));
        QCOMPARE(lines.value(3), Database::describeFailure(SQLITE_FULL));
    }

};

namespace {

// fill <folder>: on the worker's small disk, registers subjects with long particulars until
// the disk refuses one; prints what it finds.
int fillWorker(const QString& folder)
{
    ScriptedDesktopServices services;
    AppContext context(services, folder);
    Store& store = context.store();
    if (!store.prepare().isEmpty())
        return 3;
    StoreError refusal;
    int registered = 0;
    while (!refusal.failed() && registered < 100000) {
        Subject subject = subjectWith(QString::number(registered + 1));
        subject.education = QString(3000, QChar(0x0628));
        refusal = store.registerSubject(subject);
        if (!refusal.failed())
            ++registered;
    }
    const QString refused = QString::number(registered + 1);
    const bool neither = store.subject(refused).error.kind == Kind::NotFound
        && store.answers(refused).error.kind == Kind::NotFound;
    bool whole = registered > 0;
    for (int code = 1; code <= registered && whole; ++code)
        whole = !store.subject(QString::number(code)).failed()
            && !store.answers(QString::number(code)).failed();
    std::printf("%s\n%s\n%s\n%s\n",
                refusal.kind == Kind::DiskFull ? "refused as a full disk" : "refused otherwise",
                neither ? "neither row kept" : "a row kept",
                whole ? "every registered subject whole" : "a registered subject broken",
                qPrintable(meaningOf(refusal)));
    store.reconnect();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "worker") == 0 && qstrcmp(argv[2], "fill") == 0)
        return fillWorker(app.arguments().value(3));
    StoreSubjectsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_subjects.moc"
