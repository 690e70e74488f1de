// The chunked file copy that backup and restore run on: chunk sizes, exact length, events
// between chunks, and that a failed copy leaves the destination as it was.

#include "Backup.h"
#include "BackupTexts.h"
#include "ScriptedDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QByteArray pattern(qint64 size, char seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestCopy : public QObject
{
    Q_OBJECT

private slots:
    void chunks_data();
    void chunks();
    void replacesLongerFileWhole();
    void failureLeavesDestination_data();
    void failureLeavesDestination();
};

void TestCopy::chunks_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("empty") << qint64(0) << QList<qint64>{};
    QTest::newRow("one chunk") << qint64(4048) << QList<qint64>{4048};
    QTest::newRow("one byte over") << qint64(4049) << QList<qint64>{4048, 1};
    QTest::newRow("three chunks") << qint64(10000) << QList<qint64>{4048, 4048, 1904};
}

void TestCopy::chunks()
{
    QFETCH(qint64, size);
    QFETCH(QList<qint64>, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath("source.mdb");
    const QString target = dir.filePath("target.mdbB");
    const QByteArray bytes = pattern(size, 'a');
    writeFile(source, bytes);

    // A queued event must run before the first chunk is written.
    bool eventRan = false;
    QTimer::singleShot(0, this, [&eventRan] { eventRan = true; });
    QList<qint64> written;
    QList<bool> eventSeen;
    Backup::CopyOptions options;
    options.afterChunk = [&](qint64 chunk) {
        written.append(chunk);
        eventSeen.append(eventRan);
    };

    ScriptedDesktopServices services;
    QCOMPARE(CopyFileInChunks(services, nullptr, source, target, options), 1);
    QCOMPARE(written, expected);
    QVERIFY(!eventSeen.contains(false));
    QCOMPARE(readFile(target), bytes);
    QVERIFY(services.calls().isEmpty());
    // Nothing but the two files is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestCopy::replacesLongerFileWhole()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.mdb");
    const QString target = dir.filePath("target.mdbB");
    writeFile(source, pattern(10000, 'q'));
    writeFile(target, QByteArray(50000, 'x'));
    ScriptedDesktopServices services;
    QCOMPARE(CopyFileInChunks(services, nullptr, source, target), 1);
    QCOMPARE(readFile(target), pattern(10000, 'q'));
}

void TestCopy::failureLeavesDestination_data()
{
    QTest::addColumn<QString>("source");      // relative to the test folder
    QTest::addColumn<QString>("destination"); // relative to the test folder
    QTest::addColumn<bool>("refuseCopy");
    QTest::newRow("source missing") << "missing.mdb" << "target.mdbB" << false;
    QTest::newRow("source is a folder") << "sub" << "target.mdbB" << false;
    QTest::newRow("destination folder missing") << "source.mdb" << "nowhere/target.mdbB" << false;
    QTest::newRow("destination is a folder") << "source.mdb" << "sub" << false;
    QTest::newRow("copy refused before replacing") << "source.mdb" << "target.mdbB" << true;
}

void TestCopy::failureLeavesDestination()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(bool, refuseCopy);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sub");
    writeFile(dir.filePath("source.mdb"), pattern(9000, 's'));
    const QByteArray old = pattern(20000, 'o');
    writeFile(dir.filePath("target.mdbB"), old);
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden
                                                          | QDir::NoDotAndDotDot);

    Backup::CopyOptions options;
    if (refuseCopy)
        options.verify = [](const QString& copy) {
            return readFile(copy) == pattern(9000, 's') ? QStringLiteral("refused")
                                                        : QStringLiteral("copy differs");
        };
    ScriptedDesktopServices services;
    QCOMPARE(CopyFileInChunks(services, nullptr, dir.filePath(source), dir.filePath(destination),
                              options),
             0);

    const auto calls = services.callsOf(ScriptedDesktopServices::Kind::MessageBox);
    QCOMPARE(calls.size(), 1);
    const QString prefix = BackupTexts::copyFailed() + QLatin1Char('\n');
    QVERIFY2(calls[0].text.startsWith(prefix), qPrintable(calls[0].text));
    QVERIFY(calls[0].text.size() > prefix.size()); // the description follows the line break
    if (refuseCopy)
        QCOMPARE(calls[0].text, prefix + "refused");
    QCOMPARE(calls[0].title, QStringLiteral("Korvelind"));
    QCOMPARE(calls[0].icon, DesktopServices::Icon::Critical);

    QCOMPARE(readFile(dir.filePath("target.mdbB")), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
}

QTEST_MAIN(TestCopy)
#include "test_copy.moc"
