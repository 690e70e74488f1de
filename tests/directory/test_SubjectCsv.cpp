// The CSV export of subjects: what a spreadsheet reads back, which rows, and failures that
// leave nothing behind.
#include "CsvReadBack.h"
#include "Database.h"
#include "FileBytes.h"
#include "SubjectCsv.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QVariantMap answersOf(int first)
{
    QVariantMap answers;
    for (int item = 1; item <= 31; ++item)
        answers.insert(QString::number(item), QString::number(1 + (first + item) % 7));
    return answers;
}

QStringList answerTexts(int first)
{
    QStringList texts;
    for (int item = 1; item <= 31; ++item)
        texts << QString::number(1 + (first + item) % 7);
    return texts;
}

// The files in a folder, so that a failed export can be shown to leave none of its own.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestSubjectCsv : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldSurvivesTheRoundTrip();
    void writesTheSubjectsOfTheFilter_data();
    void writesTheSubjectsOfTheFilter();
    void unwritableTargetLeavesNothing_data();
    void unwritableTargetLeavesNothing();
    void failureMidwayKeepsTheOldFile_data();
    void failureMidwayKeepsTheOldFile();
};

void TestSubjectCsv::everyFieldSurvivesTheRoundTrip()
{
    TestProgramFolder folder;
    // Names a spreadsheet or a careless writer would break: quotes, commas, line breaks,
    // apostrophes, formulas, Persian with its joiners.
    const QStringList hostile = {"Ali \"the\" Rezai", "Rezai, Ali", "two\nlines", "win\r\nbreak",
                                 "O'Brien", "=cmd|' /C calc'!A0", "+1+2", "-3", "@SUM(A1)",
                                 "نیم‌فاصله «علی»", ""};
    for (int i = 0; i < hostile.size(); ++i)
        folder.addSubject(QString::number(i + 1),
                          {{"FName", hostile[i]}, {"LName", hostile[hostile.size() - 1 - i]},
                           {"Sen", "30"}, {"Jens", "زن"}, {"Taahol", "متأهل"},
                           {"Tahsil", "کارشناسی ارشد"}, {"Group", "B"}, {"Date", "1402/05/17"},
                           {"Time", "10:15:00"}, {"eshgh", "36"}, {"tajrobeh", "24"},
                           {"eedealnegari", "24"}, {"motazad", "16"}, {"asanbini", "12"},
                           {"khoshbavari", "12"}},
                          answersOf(i));
    // A subject registered without an answer row is still listed, with empty answers.
    folder.exec("INSERT INTO IDE (Code, FName) VALUES ('99', 'تنها')");

    const QString path = QDir(folder.path()).filePath("subjects.csv");
    SubjectCsv csv(folder.context().mainDatabase());
    QVERIFY2(csv.write(path), qPrintable(csv.lastError()));
    QCOMPARE(csv.rowsWritten(), hostile.size() + 1);

    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    QString error;
    const QList<QStringList> rows = readCsvBack(path, &error);
    QVERIFY2(rows.size() == hostile.size() + 2, qPrintable(error));
    QCOMPARE(rows[0], SubjectCsv::header());
    QCOMPARE(rows[0].size(), 10 + 6 + 31);
    QCOMPARE(rows[0].mid(0, 10), (QStringList{"Code", "FName", "LName", "Sen", "Jens", "Taahol",
                                              "Tahsil", "Group", "Date", "Time"}));
    auto shown = [](const QString& name) {
        const bool formula = !name.isEmpty() && QString("=+-@").contains(name[0]);
        return formula ? "'" + name : name;
    };
    for (int i = 0; i < hostile.size(); ++i) {
        const QStringList expected =
            QStringList{QString::number(i + 1), shown(hostile[i]),
                        shown(hostile[hostile.size() - 1 - i]), "30", "زن", "متأهل",
                        "کارشناسی ارشد", "B", "1402/05/17", "10:15:00", "36", "24", "24", "16",
                        "12", "12"}
            + answerTexts(i);
        QCOMPARE(rows[i + 1], expected);
    }
    QCOMPARE(rows.last().mid(0, 3), (QStringList{"99", "تنها", ""}));
    QCOMPARE(rows.last().mid(16), QStringList(31, QString()));
}

void TestSubjectCsv::writesTheSubjectsOfTheFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("every subject") << "" << "" << QStringList{"1", "2", "3", "O'4"};
    QTest::newRow("a group") << "Group" << "B" << QStringList{"2", "O'4"};
    QTest::newRow("a first name, any letter case") << "fname" << "sara" << QStringList{"1", "3"};
    QTest::newRow("a last name with an apostrophe") << "LName" << "O'Neil" << QStringList{"O'4"};
    QTest::newRow("a value nobody has") << "FName" << "" << QStringList{};
    QTest::newRow("a field the directory does not filter by") << "Sen' OR 1=1 --" << "x"
                                                               << QStringList{"-"};
}

void TestSubjectCsv::writesTheSubjectsOfTheFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    TestProgramFolder folder;
    folder.addSubject("1", {{"FName", "Sara"}, {"Group", "A"}});
    folder.addSubject("2", {{"FName", "Reza"}, {"Group", "B"}});
    folder.addSubject("3", {{"FName", "SARA"}, {"Group", "C"}});
    folder.addSubject("O'4", {{"FName", "Sean"}, {"LName", "O'Neil"}, {"Group", "b"}});

    const QString path = QDir(folder.path()).filePath("out.csv");
    SubjectCsv csv(folder.context().mainDatabase());
    if (codes == QStringList{"-"}) {
        QVERIFY(!csv.write(path, field, value));
        QVERIFY(!csv.lastError().isEmpty());
        QVERIFY(!QFile::exists(path));
        return;
    }
    QVERIFY2(csv.write(path, field, value), qPrintable(csv.lastError()));
    const QList<QStringList> rows = readCsvBack(path);
    QCOMPARE(rows.size(), codes.size() + 1);
    QStringList written;
    for (const QStringList& row : rows.mid(1))
        written << row.first();
    QCOMPARE(written, codes);
    QCOMPARE(csv.rowsWritten(), codes.size());
}

void TestSubjectCsv::unwritableTargetLeavesNothing_data()
{
    QTest::addColumn<QString>("relative"); // inside the program folder
    QTest::newRow("folder that does not exist") << "missing/out.csv";
    QTest::newRow("below a plain file") << "plain.txt/out.csv";
    QTest::newRow("an existing folder") << "folder";
    QTest::newRow("the database being read") << "DBKorvelind/DBKorvelind.mdb";
    QTest::newRow("a link to the database") << "link.csv";
}

void TestSubjectCsv::unwritableTargetLeavesNothing()
{
    QFETCH(QString, relative);
    TestProgramFolder folder;
    folder.addSubject("1", {{"FName", "Sara"}});
    QDir(folder.path()).mkdir("folder");
    QFile plain(QDir(folder.path()).filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QFile::link(folder.context().mainDatabase(), QDir(folder.path()).filePath("link.csv"));
    const QStringList before = filesIn(folder.path());
    const QByteArray database = readFile(folder.context().mainDatabase());

    SubjectCsv csv(folder.context().mainDatabase());
    QVERIFY(!csv.write(QDir(folder.path()).filePath(relative)));
    QVERIFY(!csv.lastError().isEmpty());
    QCOMPARE(filesIn(folder.path()), before);
    QCOMPARE(filesIn(QDir(folder.path()).filePath("folder")), QStringList());
    QCOMPARE(readFile(folder.context().mainDatabase()), database);
}

// The disk refuses more bytes halfway through (a file size limit stands in for a full disk):
// the old file stays as it was and no partial file is left beside it.
void TestSubjectCsv::failureMidwayKeepsTheOldFile_data()
{
    QTest::addColumn<int>("subjects");
    QTest::addColumn<int>("limit"); // bytes a file may hold
    QTest::newRow("long list") << 600 << 64 * 1024; // about 150 KB of rows
    QTest::newRow("short list") << 20 << 1024;      // about 5 KB: smaller than a file buffer
}

void TestSubjectCsv::failureMidwayKeepsTheOldFile()
{
    QFETCH(int, subjects);
    QFETCH(int, limit);
    TestProgramFolder folder;
    {
        Database::Transaction transaction(folder.context().mainDatabase());
        for (int i = 1; i <= subjects; ++i)
            folder.addSubject(QString::number(i), {{"FName", "نام آزمودنی"}}, answersOf(i));
        QVERIFY(transaction.commit());
    }
    const QString out = QDir(folder.path()).filePath("export");
    QDir().mkpath(out);
    const QString path = QDir(out).filePath("subjects.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older export\r\n");
    old.close();

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = rlim_t(limit);
    setrlimit(RLIMIT_FSIZE, &small);
    SubjectCsv csv(folder.context().mainDatabase());
    const bool written = csv.write(path);
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!written);
    QVERIFY(!csv.lastError().isEmpty());
    QCOMPARE(readFile(path), QByteArray("an older export\r\n"));
    QCOMPARE(filesIn(out), QStringList{"subjects.csv"});
}

QTEST_GUILESS_MAIN(TestSubjectCsv)
#include "test_SubjectCsv.moc"
