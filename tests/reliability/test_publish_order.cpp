// Every file handed to the user is published in the order that survives a power cut, seen from
// outside with strace, once for each caller: the new file's data flushed, then renamed over
// the target, then the folder flushed; and its permissions never changed after creation.

#include "Backup.h"
#include "FileBytes.h"
#include "Frmpicture.h"
#include "PublishTrace.h"
#include "ReportRenderer.h"
#include "ResultReports.h"
#include "ScriptedDesktopServices.h"
#include "Store.h"
#include "SubjectCsv.h"
#include "TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace {

// ---- the worker side: publishes one file, traced --------------------------------------

int runWorker(const QStringList& args)
{
    const QString kind = args.value(0);
    QString fault;
    if (kind == "backup") { // backup <database> <target>
        fault = Backup::makeBackup(args.value(1), args.value(2));
    } else if (kind == "restore") { // restore <source> <database>
        fault = Backup::restoreBackup(args.value(1), args.value(2));
    } else if (kind == "csv") { // csv <database> <target>
        SubjectCsv csv(args.value(1));
        fault = csv.write(args.value(2)) ? QString() : csv.lastError();
    } else if (kind == "pdf") { // pdf <program folder> <target>
        ScriptedDesktopServices services;
        const AppContext context(services, args.value(1));
        if (!Report::writePdf(ResultReports::tableFor(context, {}, {}), args.value(2), &fault))
            fault += QStringLiteral(" (no PDF)");
    } else if (kind == "logo") { // logo <program folder>: the logo tool's retrieve button
        ScriptedDesktopServices services;
        AppContext context(services, args.value(1));
        Frmpicture window(context);
        window.formLoad();
        window.cmdretrieve->click();
        fault = services.messageTexts().join('\n');
    } else {
        fault = QStringLiteral("no such worker");
    }
    std::printf("%s\n", fault.toUtf8().constData());
    return fault.isEmpty() ? 0 : 2;
}

// WAL mode kept on the file: another program holds it open meanwhile.
class WalHolder
{
public:
    explicit WalHolder(const QString& database)
    {
        sqlite3_open(QFile::encodeName(database).constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; SELECT count(*) FROM IDE", nullptr, nullptr,
                     nullptr);
    }
    ~WalHolder() { sqlite3_close(m_db); }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

class TestPublishOrder : public QObject
{
    Q_OBJECT

private slots:
    void flushRenameFlush_data();
    void flushRenameFlush();
};

void TestPublishOrder::flushRenameFlush_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("wal"); // the database in WAL mode: the copy is named from the start
    QTest::newRow("backup") << "backup" << false;
    QTest::newRow("backup of a database in WAL mode") << "backup" << true;
    QTest::newRow("restore") << "restore" << false;
    QTest::newRow("CSV export") << "csv" << false;
    QTest::newRow("PDF save") << "pdf" << false;
    QTest::newRow("logo retrieval") << "logo" << false;
}

void TestPublishOrder::flushRenameFlush()
{
    QFETCH(QString, kind);
    QFETCH(bool, wal);
    TestProgramFolder folder;
    folder.addSubject("101", {{"FName", "Sara"}, {"Group", "A"}});
    const QString database = folder.context().mainDatabase();
    const QString out = QDir(folder.path()).filePath("out");
    QVERIFY(QDir().mkpath(out));
    QString target = QDir(out).filePath(kind + ".file");
    QStringList arguments{kind};
    if (kind == "backup") {
        arguments << database << target;
    } else if (kind == "restore") {
        const QString source = QDir(out).filePath("source.mdbB");
        QCOMPARE(Backup::makeBackup(database, source), QString());
        arguments << source << database;
        target = database;
    } else if (kind == "csv") {
        arguments << database << target;
    } else if (kind == "pdf") {
        arguments << folder.path() << target;
    } else if (kind == "logo") {
        QVERIFY(!folder.context().store().storeLogo("logo bytes").failed());
        arguments << folder.path();
        target = QDir(folder.path()).filePath("output.jpg");
    }
    folder.closeConnections();
    std::unique_ptr<WalHolder> holder;
    if (wal)
        holder = std::make_unique<WalHolder>(database);

    const PublishTrace trace = traceWorker(arguments);
    if (!trace.ran)
        QSKIP(qPrintable(trace.why));
    QVERIFY2(trace.exitCode == 0, qPrintable(trace.output));
    QVERIFY(QFileInfo::exists(target));
    const QString fault = checkPublishOrder(trace.calls, target);
    QVERIFY2(fault.isEmpty(), qPrintable(fault + "\n" + trace.calls.join('\n')));
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "worker") == 0) {
        QApplication app(argc, argv);
        return runWorker(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    TestPublishOrder test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_publish_order.moc"
