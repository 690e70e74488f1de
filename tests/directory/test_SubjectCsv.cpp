// The CSV export of subjects: what a spreadsheet reads back, which rows, and failures that
// leave nothing behind.
#include "CsvReadBack.h"
#include "Database.h"
#include "FileBytes.h"
#include "FileTexts.h"
#include "ScriptedDesktopServices.h"
#include "SmallDisk.h"
#include "Store.h"
#include "SubjectCsv.h"
#include "TestProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

Q_DECLARE_METATYPE(SubjectFilter)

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
    void aFullDiskIsNamed();
};

void TestSubjectCsv::everyFieldSurvivesTheRoundTrip()
{
    TestProgramFolder folder;
    // Names a spreadsheet or a careless writer would break: quotes, commas, line breaks,
    // apostrophes, formulas (also after blanks, with full-width signs, after a tab or a
    // carriage return), Persian with its joiners; each with the text a spreadsheet shows.
    const QList<QPair<QString, QString>> hostile = {
        {"Ali \"the\" Rezai", "Ali \"the\" Rezai"},
        {"Rezai, Ali", "Rezai, Ali"},
        {"two\nlines", "two\nlines"},
        {"win\r\nbreak", "win\r\nbreak"},
        {"O'Brien", "O'Brien"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+2", "'+1+2"},
        {"-3", "'-3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {" =1+1", "' =1+1"},
        {"  \u00A0+1", "'  \u00A0+1"},
        {"\uFF1D1+1", "'\uFF1D1+1"},
        {"\uFF0B1", "'\uFF0B1"},
        {"\uFF0D1", "'\uFF0D1"},
        {"\uFF20SUM(A1)", "'\uFF20SUM(A1)"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "'\r=1+1"},
        {"\tA1", "'\tA1"},
        {"\rA1", "'\rA1"},
        {" Ali = 1", " Ali = 1"},
        {"نیم‌فاصله «علی»", "نیم‌فاصله «علی»"},
        {"", ""},
    };
    for (int i = 0; i < hostile.size(); ++i)
        folder.addSubject(QString::number(i + 1),
                          {{"FName", hostile[i].first},
                           {"LName", hostile[hostile.size() - 1 - i].first},
                           {"Sen", "30"}, {"Jens", "زن"}, {"Taahol", "متأهل"},
                           {"Tahsil", "کارشناسی ارشد"}, {"Group", "B"}, {"Date", "1402/05/17"},
                           {"Time", "10:15:00"}, {"eshgh", "36"}, {"tajrobeh", "24"},
                           {"eedealnegari", "24"}, {"motazad", "16"}, {"asanbini", "12"},
                           {"khoshbavari", "12"}},
                          answersOf(i));
    // A subject registered without an answer row is still listed, with empty answers.
    folder.exec("INSERT INTO IDE (Code, FName) VALUES ('99', 'تنها')");

    const QString path = QDir(folder.path()).filePath("subjects.csv");
    SubjectCsv csv(folder.context());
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
    for (int i = 0; i < hostile.size(); ++i) {
        const QStringList expected =
            QStringList{QString::number(i + 1), hostile[i].second,
                        hostile[hostile.size() - 1 - i].second, "30", "زن", "متأهل",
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
    QTest::addColumn<SubjectFilter>("filter");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("every subject") << SubjectFilter::everyone()
                                   << QStringList{"1", "2", "3", "O'4"};
    QTest::newRow("a group") << SubjectFilter::by(SubjectField::Group, "B")
                             << QStringList{"2", "O'4"};
    QTest::newRow("a first name, any letter case")
        << SubjectFilter::by(SubjectField::FirstName, "sara") << QStringList{"1", "3"};
    QTest::newRow("a last name with an apostrophe")
        << SubjectFilter::by(SubjectField::LastName, "O'Neil") << QStringList{"O'4"};
    QTest::newRow("a value nobody has") << SubjectFilter::by(SubjectField::FirstName, "")
                                        << QStringList{};
}

void TestSubjectCsv::writesTheSubjectsOfTheFilter()
{
    QFETCH(SubjectFilter, filter);
    QFETCH(QStringList, codes);
    TestProgramFolder folder;
    folder.addSubject("1", {{"FName", "Sara"}, {"Group", "A"}});
    folder.addSubject("2", {{"FName", "Reza"}, {"Group", "B"}});
    folder.addSubject("3", {{"FName", "SARA"}, {"Group", "C"}});
    folder.addSubject("O'4", {{"FName", "Sean"}, {"LName", "O'Neil"}, {"Group", "b"}});

    const QString path = QDir(folder.path()).filePath("out.csv");
    SubjectCsv csv(folder.context());
    QVERIFY2(csv.write(path, filter), qPrintable(csv.lastError()));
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

    SubjectCsv csv(folder.context());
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
    SubjectCsv csv(folder.context());
    const bool written = csv.write(path);
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!written);
    QCOMPARE(csv.lastError(), FileTexts::diskFull());
    QCOMPARE(readFile(path), QByteArray("an older export\r\n"));
    QCOMPARE(filesIn(out), QStringList{"subjects.csv"});
}

// A disk that really fills part-way through the export (a small file system of the worker's
// own): the message names the full disk, the older export stays, nothing else is left.
void TestSubjectCsv::aFullDiskIsNamed()
{
    TestProgramFolder folder;
    {
        Database::Transaction transaction(folder.context().mainDatabase());
        for (int i = 1; i <= 600; ++i) // about 150 KB of rows
            folder.addSubject(QString::number(i), {{"FName", "نام آزمودنی"}}, answersOf(i));
        QVERIFY(transaction.commit());
    }
    folder.closeConnections();
    const QString disk = QDir(folder.path()).filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    const SmallDiskRun run =
        runOnSmallDisk(disk, 64, {"export", folder.path(), disk});
    if (!run.ran)
        QSKIP(qPrintable(run.why));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output.split('\n'),
             (QStringList{FileTexts::diskFull(), "subjects.csv", "an older export"}));
}

namespace {

// export <program folder> <folder>: an older export in folder, then a new one over it; prints
// why it failed, the files left in folder and the older export's text.
int runWorker(const QStringList& args)
{
    const QString path = QDir(args.value(2)).filePath("subjects.csv");
    QFile old(path);
    if (!old.open(QIODevice::WriteOnly) || old.write("an older export\r\n") < 0)
        return 3;
    old.close();
    ScriptedDesktopServices services;
    AppContext context(services, args.value(1));
    SubjectCsv csv(context);
    if (csv.write(path))
        return 2;
    std::printf("%s\n%s\n%s\n", csv.lastError().toUtf8().constData(),
                filesIn(args.value(2)).join(' ').toUtf8().constData(),
                readFile(path).trimmed().constData());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "worker") == 0)
        return runWorker(app.arguments().mid(2));
    TestSubjectCsv test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_SubjectCsv.moc"
