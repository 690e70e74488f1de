// A published file: the target is the old file until the new one is whole, the new one is the
// owner's alone from its creation, a failure says why in Persian and leaves nothing, and what
// killed writers of the same target left goes before the next write (never a live writer's,
// never a file of the user's that merely looks alike).
#include "FileBytes.h"
#include "FileTexts.h"
#include "PublishedFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

int modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                      : -1;
}

} // namespace

class TestPublishedFile : public QObject
{
    Q_OBJECT

private slots:
    void publishesWholeAndOwnerOnly_data();
    void publishesWholeAndOwnerOnly();
    void unpublishedLeavesTheTarget();
    void failuresSayWhy_data();
    void failuresSayWhy();
    void leftoversOfTheTargetGo();
};

void TestPublishedFile::publishesWholeAndOwnerOnly_data()
{
    QTest::addColumn<int>("naming");
    QTest::addColumn<bool>("existing"); // a file of the user's, readable by all, is replaced
    QTest::newRow("unnamed, new") << int(PublishedFile::Naming::WhenPublished) << false;
    QTest::newRow("unnamed, over a file") << int(PublishedFile::Naming::WhenPublished) << true;
    QTest::newRow("named at once, over a file") << int(PublishedFile::Naming::AtOnce) << true;
}

void TestPublishedFile::publishesWholeAndOwnerOnly()
{
    QFETCH(int, naming);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString target = dir.filePath("export.csv");
    if (existing) {
        writeFile(target, "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner
                                                  | QFile::ReadGroup | QFile::ReadOther));
    }
    // No umask narrows it: the mode the file is created with does.
    const mode_t savedMask = ::umask(0);
    PublishedFile file(target);
    const bool opened = file.open(PublishedFile::Naming(naming));
    ::umask(savedMask);
    QVERIFY(opened);
    if (!file.temporaryPath().isEmpty()) {
        QVERIFY(PublishedFile::isTemporaryName(QFileInfo(file.temporaryPath()).fileName()));
        QCOMPARE(modeOf(file.temporaryPath()), 0600);
    }
    const QByteArray body(300 * 1024, 'x');
    QVERIFY(file.write(body.left(1000)));
    QVERIFY(file.write(body.mid(1000)));
    QCOMPARE(readFile(target), existing ? QByteArray("old") : QByteArray());
    QVERIFY(file.publish());
    QCOMPARE(readFile(target), body);
    QCOMPARE(modeOf(target), 0600);
    QCOMPARE(entriesOf(dir.path()), QStringList{"export.csv"});
    QCOMPARE(file.error(), 0);
}

// Dropped by hand, after a write the full disk refused, or by the object's end: the old file stays, alone.
void TestPublishedFile::unpublishedLeavesTheTarget()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("sheet.pdf");
    writeFile(target, "earlier");
    for (int way = 0; way < 3; ++way) {
        PublishedFile file(target);
        QVERIFY(file.open(PublishedFile::Naming::AtOnce));
        QVERIFY(file.write("new"));
        if (way == 0)
            file.discard();
        if (way == 1) {
            // The disk fills: the next write fails, and nothing is published after it.
            const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            QVERIFY(full >= 0);
            QVERIFY(::dup2(full, file.handle()) >= 0);
            ::close(full);
            QVERIFY(!file.write("more"));
            QCOMPARE(file.errorText(), FileTexts::diskFull());
            QVERIFY(!file.publish());
            QCOMPARE(file.error(), ENOSPC);
        }
    }
    QCOMPARE(readFile(target), QByteArray("earlier"));
    QCOMPARE(entriesOf(dir.path()), QStringList{"sheet.pdf"});
}

void TestPublishedFile::failuresSayWhy_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("text");
    QTest::newRow("folder missing") << "missing/out.csv" << FileTexts::folderMissing();
    QTest::newRow("below a plain file") << "plain.txt/out.csv" << FileTexts::folderMissing();
    QTest::newRow("a folder") << "folder" << FileTexts::targetIsFolder();
    QTest::newRow("folder not writable") << "locked/out.csv" << FileTexts::noPermission();
}

void TestPublishedFile::failuresSayWhy()
{
    QFETCH(QString, relative);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    QDir(dir.path()).mkdir("locked");
    writeFile(dir.filePath("plain.txt"), "x");
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (relative.startsWith("locked") && ::access(QFile::encodeName(dir.filePath("locked")), W_OK) == 0)
        QSKIP("running with rights that ignore folder permissions");
    PublishedFile file(dir.filePath(relative));
    QVERIFY(!file.open());
    QCOMPARE(file.errorText(), text);
    QVERIFY(!file.publish());
    QCOMPARE(file.errorText(), text); // the first failure is the one told
    QFile::setPermissions(dir.filePath("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(entriesOf(dir.path()), QStringList{"plain.txt"});
}

// What a killed writer of "copy.mdbB" leaves goes at the next open for that target, and those
// of every backup file when asked for; a live writer's new file and the user's own files stay.
void TestPublishedFile::leftoversOfTheTargetGo()
{
    QTemporaryDir dir;
    const QStringList ours = {".copy.mdbB.part-a1B2c3", ".copy.mdbB.part-a1B2c3-journal",
                              ".copy.mdbB.part-QQ11ww-wal", ".copy.mdbB.part-zzzzzz-shm"};
    const QStringList theirs = {
        "copy.mdbB",                        // the target itself
        ".other.mdbB.part-a1B2c3",          // another target's
        ".copy.mdbB.part-abc12",            // five letters
        ".copy.mdbB.part-a1B2c3.txt",       // more after the letters
        ".copy.mdbB.part-a1B2c3-journal.x", // more after the journal
        "copy.mdbB.part-a1B2c3",            // not hidden
        ".copy.mdbBX.part-a1B2c3",          // a longer name
        ".copy.mdbB.part-a1-2c3",           // not letters and digits
    };
    for (const QString& name : ours + theirs)
        writeFile(dir.filePath(name), "x");
    for (const QString& name : ours)
        QVERIFY2(PublishedFile::isTemporaryName(name), qPrintable(name));

    // A writer of the same target still at work.
    PublishedFile live(dir.filePath("copy.mdbB"));
    QVERIFY(live.open(PublishedFile::Naming::AtOnce));
    const QString liveName = QFileInfo(live.temporaryPath()).fileName();
    writeFile(dir.filePath(liveName + "-journal"), "x");

    PublishedFile next(dir.filePath("copy.mdbB"));
    QVERIFY(next.open());
    QVERIFY(next.write("new"));
    QVERIFY(next.publish());
    QStringList expected = theirs + QStringList{liveName, liveName + "-journal"};
    expected.sort();
    QCOMPARE(entriesOf(dir.path()), expected);
    QCOMPARE(readFile(dir.filePath("copy.mdbB")), QByteArray("new"));

    // Every backup file's leftovers in the folder, asked for by kind of name.
    QCOMPARE(PublishedFile::removeLeftovers(dir.path(), [](const QString& name) {
                 return name.endsWith(".mdbB");
             }),
             1);
    expected.removeOne(".other.mdbB.part-a1B2c3");
    QCOMPARE(entriesOf(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestPublishedFile)
#include "test_publishedfile.moc"
