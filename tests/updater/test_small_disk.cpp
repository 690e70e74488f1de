// Downloads onto a real disk that fills up: a small tmpfs mounted for this test alone, in a
// mount namespace of its own (as root, or as a user through a user namespace).
#include "FileDownloader.h"
#include "LocalHttpServer.h"
#include "UpdaterTexts.h"

#include <QStorageInfo>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 diskSize = 2048 * KiB;

bool writeProcFile(const char* path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    file.close();
    return bool(file);
}

// Mounts a tmpfs of `diskSize` bytes on a fresh folder, seen by this process alone. Must run
// before any thread starts. Returns the folder, or an empty text and `why` when it cannot.
QString mountSmallDisk(QString* why)
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (uid != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
            || !writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            *why = QStringLiteral("no user namespace: ") + qt_error_string(errno);
            return {};
        }
    } else if (unshare(CLONE_NEWNS) != 0) {
        *why = QStringLiteral("no mount namespace: ") + qt_error_string(errno);
        return {};
    }
    // Mounts made here must not show outside.
    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    char folder[] = "/tmp/korvelind-small-disk-XXXXXX";
    if (!mkdtemp(folder)) {
        *why = QStringLiteral("no folder: ") + qt_error_string(errno);
        return {};
    }
    const std::string options = "size=" + std::to_string(diskSize);
    if (mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        *why = QStringLiteral("no tmpfs: ") + qt_error_string(errno);
        rmdir(folder);
        return {};
    }
    return QString::fromLocal8Bit(folder);
}

QString g_disk;
QString g_whyNoDisk;

} // namespace

class SmallDiskTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void download_data();
    void download();
};

void SmallDiskTest::initTestCase()
{
    if (g_disk.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no small disk could be mounted (%1)").arg(g_whyNoDisk)));
}

void SmallDiskTest::download_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("freeSpaceKnown");
    QTest::addColumn<bool>("kept");
    // The disk holds 2 MiB; the margin is 1 MiB.
    const QByteArray small(256 * KiB, 's');
    const QByteArray medium(1536 * KiB, 'm');
    const QByteArray large(3072 * KiB, 'l');
    const QByteArray head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const auto chunked = [](const QByteArray& body) {
        return LocalHttpServer::chunked(body, 16384);
    };
    QTest::newRow("fits, leaving the margin") << head + chunked(small) << true << true;
    // It would fit the disk, but not leave the margin free.
    QTest::newRow("no length, margin reached") << head + chunked(medium) << true << false;
    // The disk itself refuses a write: named as a full disk.
    QTest::newRow("disk fills while writing") << head + chunked(large) << false << false;
    QTest::newRow("length larger than the disk")
        << LocalHttpServer::response("HTTP/1.1 200 OK", large) << true << false;
}

void SmallDiskTest::download()
{
    QFETCH(QByteArray, response);
    QFETCH(bool, freeSpaceKnown);
    QFETCH(bool, kept);
    const QString target = QDir(g_disk).filePath(QStringLiteral("setup.exe"));
    QFile older(target);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("an older setup");
    older.close();
    const qint64 freeBefore = QStorageInfo(g_disk).bytesAvailable();

    LocalHttpServer server;
    server.answer(response);
    FileDownloader downloader;
    downloader.setFreeSpaceMargin(1024 * KiB);
    if (!freeSpaceKnown)
        downloader.setFreeSpaceProbe({});
    QSignalSpy errors(&downloader, &FileDownloader::DownloadErrors);
    QCOMPARE(downloader.DownloadFile(server.url(QStringLiteral("/setup.exe")), target), kept);

    QCOMPARE(QDir(g_disk).entryList(QDir::Files | QDir::Hidden), QStringList{"setup.exe"});
    QVERIFY(older.open(QIODevice::ReadOnly));
    if (kept) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(older.size(), 256 * KiB);
    } else {
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), UpdaterTexts::notEnoughSpace());
        QCOMPARE(older.readAll(), QByteArray("an older setup"));
        // Nothing of the download is kept, not even as a file without a name.
        QCOMPARE(QStorageInfo(g_disk).bytesAvailable(), freeBefore);
    }
}

int main(int argc, char* argv[])
{
    g_disk = mountSmallDisk(&g_whyNoDisk);
    QCoreApplication app(argc, argv);
    SmallDiskTest test;
    const int result = QTest::qExec(&test, argc, argv);
    if (!g_disk.isEmpty()) {
        umount2(qPrintable(g_disk), MNT_DETACH);
        rmdir(qPrintable(g_disk));
    }
    return result;
}

#include "test_small_disk.moc"
