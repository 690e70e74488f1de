// A downloaded setup is published in the order that survives a power cut, seen from outside
// with strace: its data flushed, then renamed over the destination, then the folder flushed.

#include "FileDownloader.h"
#include "LocalHttpServer.h"
#include "PublishTrace.h"
#include "TestSigning.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The worker: serves a signed setup on 127.0.0.1 and downloads it to the given destination.
int runWorker(const QString& destination)
{
    const QByteArray body(200000, 'k');
    LocalHttpServer server;
    server.answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    server.answerPath("/soft/setup.exe.sig", LocalHttpServer::response(
                                                 "HTTP/1.1 200 OK", TestSigning::sign(body)));
    FileDownloader downloader;
    downloader.setInactivityLimit(5000);
    downloader.setSignature(server.url("/soft/setup.exe.sig"), TestSigning::publicKey());
    QStringList errors;
    QObject::connect(&downloader, &FileDownloader::DownloadErrors,
                     [&errors](const QString& text) { errors.append(text); });
    const bool done = downloader.DownloadFile(server.url("/soft/setup.exe"), destination);
    const QString fault = done ? QString() : errors.join('\n') + QStringLiteral(" (failed)");
    std::printf("%s\n", fault.toUtf8().constData());
    return fault.isEmpty() ? 0 : 2;
}

} // namespace

class TestPublishDownload : public QObject
{
    Q_OBJECT

private slots:
    void flushRenameFlush();
};

void TestPublishDownload::flushRenameFlush()
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath("setup.exe");
    const PublishTrace trace = traceWorker({target});
    if (!trace.ran)
        QSKIP(qPrintable(trace.why));
    QVERIFY2(trace.exitCode == 0, qPrintable(trace.output));
    QVERIFY(QFileInfo::exists(target));
    const QString fault = checkPublishOrder(trace.calls, target);
    QVERIFY2(fault.isEmpty(), qPrintable(fault + "\n" + trace.calls.join('\n')));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "worker") == 0)
        return runWorker(QString::fromLocal8Bit(argv[2]));
    TestPublishDownload test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_publish_download.moc"
