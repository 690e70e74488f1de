/*
 * Tests the updater's Progress window: its layout, downloading the setup program from a local HTTP
 * server, checking that file against a detached signature, and what ends up in the program folder.
 * init builds a new temporary folder, server, scripted desktop services and window for every test,
 * and the window takes the services by reference. The tests read their results right after
 * clicking cmdUpdate, so each download runs to its end within that click. Message boxes, program
 * starts and the end of the program are recorded by the scripted services, not shown. Tests that
 * must act mid-transfer hook the services' call callback or the downloader's DownloadProgress
 * signal.
 */
#include "LocalHttpServer.h"
#include "Progress.h"
#include "ScriptedDesktopServices.h"
#include "TestSigning.h"
#include "UpdaterTexts.h"
#include "UpdaterUrls.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using Kind = ScriptedDesktopServices::Kind;

namespace {

// The signature lives at the setup's path plus ".sig". init and serveSignedSetup both answer that
// path.
const QString setupPath = QStringLiteral("/Soft/Korvelind/setup-Korvelind.exe");
const QByteArray signaturePath = "/Soft/Korvelind/setup-Korvelind.exe.sig";

// A failed QVERIFY here returns only from this helper. The failure is still recorded, but the
// calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class ProgressWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void looksAsDesigned();
    void successStartsTheSetupAndEnds();
    void failureShowsErrorAndGoesBackToReady_data();
    void failureShowsErrorAndGoesBackToReady();
    void setupThatCannotStartIsReported();
    void installedCopyStartsNoSetupProgram();
    void withoutKeyNothingIsStarted_data();
    void withoutKeyNothingIsStarted();
    void urlWithoutFileName();
    void cancelDuringTransfer();
    void exitDuringTransfer_data();
    void exitDuringTransfer();

private:
    // The site serves `body` as the setup, signed with the test key.
    void serveSignedSetup(const QByteArray& body)
    {
        // answer gives the reply for the setup itself. answerPath replaces the signature that init
        // published with one of `body`, so the two always match.
        m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
        m_server->answerPath(signaturePath, LocalHttpServer::response(
                                                "HTTP/1.1 200 OK", TestSigning::sign(body)));
    }
    // This is where the window keeps the downloaded setup: the program folder plus the setup
    // program's file name.
    QString setupFile() const { return m_dir->filePath(UpdaterUrls::setupProgram()); }
    QStringList filesLeft() const
    {
        // Hidden files are listed too, so a leftover temporary file from an aborted download would
        // make the comparisons fail.
        return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    }

    // Each member is rebuilt by init for every test function.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<ScriptedDesktopServices> m_services;
    std::unique_ptr<Progress> m_window;
};

void ProgressWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<LocalHttpServer>();
    m_services = std::make_unique<ScriptedDesktopServices>();
    // The window keeps a reference to the services, so the services must outlive it. The temporary
    // folder serves as the window's program folder.
    m_window = std::make_unique<Progress>(*m_services, m_dir->path());
    m_window->setSetupUrl(m_server->url(setupPath));
    // The test key stands for the vendor's, whatever key this build carries.
    m_window->setSetupPublicKey(TestSigning::publicKey());
    // The window is shown so that visibility, geometry and the periodic label update can be
    // checked.
    m_window->show();
    // A signature is published, of a setup that tests serve when they need a whole one.
    m_server->answerPath(signaturePath, LocalHttpServer::response(
                                            "HTTP/1.1 200 OK", TestSigning::sign("MZ setup")));
}

void ProgressWindowTest::cleanup()
{
    // The window goes first, because the next init replaces the services it refers to. Replacing
    // them while this window still lived would leave it with a dangling reference.
    m_window.reset();
}

void ProgressWindowTest::looksAsDesigned()
{
    Progress& w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Downloading File ... "));
    QCOMPARE(w.Label3->text(), QStringLiteral("Korvelind"));
    QCOMPARE(w.cmdUpdate->text(), UpdaterTexts::download());
    QCOMPARE(w.Command1->text(), UpdaterTexts::exit());
    // Label2 is an array of labels; the first holds an address and the second must hold some text.
    QVERIFY(w.Label2[0]->text().contains(QLatin1Char('@')));
    QVERIFY(!w.Label2[1]->text().isEmpty());
    // The second label keeps the indexed object name "Label2(1)".
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("Label2(1)")));
    QVERIFY(!w.Text->isVisible());
    QVERIFY(!w.Label1->isVisible());
    QCOMPARE(w.ProgressBar->value(), 0);
    QVERIFY(w.windowFlags().testFlag(Qt::Tool));
    // The window must open at this fixed position.
    QCOMPARE(w.pos(), QPoint(165, 108));
    // Nothing spills over the window's edge.
    for (QWidget* control : {static_cast<QWidget*>(w.ProgressBar), static_cast<QWidget*>(w.Label4),
                             static_cast<QWidget*>(w.Label3), static_cast<QWidget*>(w.Label2[0]),
                             static_cast<QWidget*>(w.Label2[1]), static_cast<QWidget*>(w.cmdUpdate),
                             static_cast<QWidget*>(w.Command1)})
        QVERIFY2(w.rect().contains(control->geometry()), qPrintable(control->objectName()));
    // The percentage label is empty at start and shows the bar's value once a second.
    QCOMPARE(w.Label4->text(), QString());
    // The label updates only once a second, so this waits up to three seconds for it to show the
    // bar's value of 0.
    QTRY_COMPARE_WITH_TIMEOUT(w.Label4->text(), QStringLiteral("0"), 3000);
    // Screenshots are saved only when this environment variable names a folder.
    const QString grabTo = qEnvironmentVariable("KORVELIND_GRAB_DIR");
    if (!grabTo.isEmpty())
        w.grab().save(QDir(grabTo).filePath(QStringLiteral("Progress.png")));
}

void ProgressWindowTest::successStartsTheSetupAndEnds()
{
    const QByteArray body(5000, 's');
    serveSignedSetup(body);
    // The older file is longer than the new body. If the new setup were written over it in place,
    // its tail would remain and the comparison below would fail.
    writeFile(setupFile(), "an older setup, longer than the new one" + QByteArray(9000, 'o'));
    int barWhileBoxOpen = -1;
    QString captionWhileBoxOpen;
    // This records the bar and the button caption at the moment the message box opens. They show
    // the box appears while the window still reads 100 and "cancel", before it resets.
    m_services->setOnCall([&](const ScriptedDesktopServices::Call& call) {
        if (call.kind == Kind::MessageBox) {
            barWhileBoxOpen = m_window->ProgressBar->value();
            captionWhileBoxOpen = m_window->cmdUpdate->text();
        }
    });

    m_window->cmdUpdate->click();

    const auto boxes = m_services->callsOf(Kind::MessageBox);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, UpdaterTexts::success());
    QCOMPARE(boxes[0].title, QStringLiteral("Success"));
    QCOMPARE(boxes[0].icon, DesktopServices::Icon::Information);
    QCOMPARE(boxes[0].ownerName, QStringLiteral("Progress"));
    QCOMPARE(barWhileBoxOpen, 100);
    QCOMPARE(captionWhileBoxOpen, UpdaterTexts::cancel());

    QFile setup(setupFile());
    QVERIFY(setup.open(QIODevice::ReadOnly));
    QCOMPARE(setup.readAll(), body);
#ifndef Q_OS_WIN
    // Outside Windows the setup must be executable by its owner, or starting it would fail.
    QVERIFY(setup.permissions().testFlag(QFile::ExeOwner));
#endif
    const auto starts = m_services->callsOf(Kind::StartProgram);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0].text, setupFile());
    QCOMPARE(starts[0].state, DesktopServices::WindowState::MinimizedWithFocus);
    // After the setup is started, the updater asks the program to end.
    QVERIFY(m_services->ended());
    QCOMPARE(m_window->cmdUpdate->text(), UpdaterTexts::download());
    QCOMPARE(m_window->ProgressBar->value(), 0);
}

void ProgressWindowTest::installedCopyStartsNoSetupProgram()
{
    // A copy installed by its package is updated by packages only: a verified setup program
    // is kept but never run.
    const QByteArray body(5000, 's');
    serveSignedSetup(body);
    // Here the download and check still run and the file is kept, but a message replaces the
    // start.
    m_window->setInstalledCopy(true);

    m_window->cmdUpdate->click();

    const auto boxes = m_services->callsOf(Kind::MessageBox);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, UpdaterTexts::notAPackage());
    QCOMPARE(m_services->callsOf(Kind::StartProgram).size(), 0);
    QVERIFY(!m_services->ended());
    QCOMPARE(m_window->cmdUpdate->text(), UpdaterTexts::download());
}

void ProgressWindowTest::failureShowsErrorAndGoesBackToReady_data()
{
    QTest::addColumn<QByteArray>("response");
    // The ending is stored as an int and turned back into LocalHttpServer::Ending when the test
    // runs.
    QTest::addColumn<int>("ending");
    QTest::addColumn<QByteArray>("signature"); // the answer for the published signature
    QTest::addColumn<QString>("error");
    const auto close = int(LocalHttpServer::Ending::Close);
    const QByteArray body(5000, 's');
    const QByteArray ok = LocalHttpServer::response("HTTP/1.1 200 OK", body);
    const QByteArray signature = LocalHttpServer::response("HTTP/1.1 200 OK",
                                                           TestSigning::sign(body));
    // "URL" is a placeholder that the test replaces with the server's full setup address.
    QTest::newRow("404") << LocalHttpServer::response("HTTP/1.1 404 Not Found", "no") << close
                         << signature << "The file, \"URL\" was not found!";
    // A 206 answer counts as a failure even with a body. The message gives the status line between
    // carriage returns.
    QTest::newRow("206") << LocalHttpServer::response("HTTP/1.1 206 Partial Content", "MZ")
                         << close << signature
                         << UpdaterTexts::serverResponse() + "\r\rHTTP/1.1 206 Partial Content\r";
    // The header promises 9000 bytes, but only 4000 are sent before the connection is reset.
    QTest::newRow("reset") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n"
                                         + QByteArray(4000, 'x'))
                           << int(LocalHttpServer::Ending::Reset) << signature
                           << "The connection with the server was reset.";
    // An empty body leaves nothing to start; an older setup in the folder is never started.
    QTest::newRow("length 0") << LocalHttpServer::response("HTTP/1.1 200 OK", "") << close
                              << signature << "Nothing to download!";
    // The setup arrives whole, but the signature request gets a 404. The message appends that
    // status line after two newlines.
    QTest::newRow("signature missing")
        << ok << close << LocalHttpServer::response("HTTP/1.1 404 Not Found", "no")
        << UpdaterTexts::signatureUnavailable() + "\n\nHTTP/1.1 404 Not Found";
    // A valid signature of different bytes must be rejected just like a missing one.
    QTest::newRow("signature of other bytes")
        << ok << close
        << LocalHttpServer::response("HTTP/1.1 200 OK", TestSigning::sign("other bytes"))
        << UpdaterTexts::signatureInvalid();
}

void ProgressWindowTest::failureShowsErrorAndGoesBackToReady()
{
    QFETCH(QByteArray, response);
    QFETCH(int, ending);
    QFETCH(QByteArray, signature);
    QFETCH(QString, error);
    error.replace(QStringLiteral("URL"), m_server->url(setupPath));
    m_server->answer(response, LocalHttpServer::Ending(ending));
    m_server->answerPath(signaturePath, signature);
    // This older setup must survive every failure unchanged.
    writeFile(setupFile(), "an older setup");

    m_window->cmdUpdate->click();

    const auto boxes = m_services->callsOf(Kind::MessageBox);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, error);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].icon, DesktopServices::Icon::Critical);
    QCOMPARE(m_services->callsOf(Kind::StartProgram).size(), 0);
    QVERIFY(!m_services->ended());
    QCOMPARE(m_window->cmdUpdate->text(), UpdaterTexts::download());
    QCOMPARE(m_window->ProgressBar->value(), 0);
    // The older setup stays as it was, and nothing of the failed download is left.
    QCOMPARE(filesLeft(), QStringList{UpdaterUrls::setupProgram()});
    QFile older(setupFile());
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("an older setup"));

    // The user may try again, and this time the download works and is checked.
    m_services->clear();
    serveSignedSetup("MZ setup");
    m_window->cmdUpdate->click();
    QCOMPARE(m_services->messageTexts(), QStringList{UpdaterTexts::success()});
    QCOMPARE(m_services->callsOf(Kind::StartProgram).size(), 1);
}

void ProgressWindowTest::setupThatCannotStartIsReported()
{
    serveSignedSetup("MZ setup");
    // The scripted start fails. The success box still comes first, then an error box naming the
    // file in native separators, and the program does not end.
    m_services->setStartProgramSucceeds(false);
    m_window->cmdUpdate->click();
    const QStringList texts = m_services->messageTexts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0], UpdaterTexts::success());
    QVERIFY(texts[1].contains(QDir::toNativeSeparators(setupFile())));
    QCOMPARE(m_services->callsOf(Kind::MessageBox).at(1).title, QStringLiteral("Error"));
    QVERIFY(!m_services->ended());
}

void ProgressWindowTest::withoutKeyNothingIsStarted_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("no key built in") << QByteArray();
    // Only a PEM header with no key body must also count as no key.
    QTest::newRow("a text that is no key") << QByteArray("-----BEGIN PUBLIC KEY-----\n");
}

void ProgressWindowTest::withoutKeyNothingIsStarted()
{
    QFETCH(QByteArray, key);
    m_window->setSetupPublicKey(key);
    // No signature is published: without a key none is asked for.
    m_server->answerPath(signaturePath, LocalHttpServer::response("HTTP/1.1 404 Not Found", ""));
    const QByteArray body(5000, 'u');
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", body));
    writeFile(setupFile(), "an older setup");

    m_window->cmdUpdate->click();

    // The file is kept whole where the user is told it is, and nothing is started.
    const auto boxes = m_services->callsOf(Kind::MessageBox);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             UpdaterTexts::setupNotVerified() + QDir::toNativeSeparators(setupFile()));
    QCOMPARE(boxes[0].icon, DesktopServices::Icon::Warning);
    QCOMPARE(m_services->callsOf(Kind::StartProgram).size(), 0);
    QVERIFY(!m_services->ended());
    QCOMPARE(m_window->cmdUpdate->text(), UpdaterTexts::download());
    QFile setup(setupFile());
    QVERIFY(setup.open(QIODevice::ReadOnly));
    QCOMPARE(setup.readAll(), body);
    QCOMPARE(filesLeft(), QStringList{UpdaterUrls::setupProgram()});
    QCOMPARE(m_server->requests().size(), 1);
}

void ProgressWindowTest::urlWithoutFileName()
{
    // The target is then the program folder itself: the write fails and the folder stays.
    m_server->answer(LocalHttpServer::response("HTTP/1.1 200 OK", "MZ setup"));
    writeFile(m_dir->filePath(QStringLiteral("Other.skn")), "skin");
    // The signature address is the URL's path with ".sig" added, so a trailing slash gives
    // "/Soft/.sig".
    m_server->answerPath("/Soft/.sig", LocalHttpServer::response("HTTP/1.1 200 OK",
                                                                 TestSigning::sign("MZ setup")));
    m_window->setSetupUrl(m_server->url(QStringLiteral("/Soft/")));
    m_window->cmdUpdate->click();
    const QStringList texts = m_services->messageTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith(QStringLiteral("Cannot write file to disk.\r\rError ")),
             qPrintable(texts[0]));
    // The unrelated file is untouched, and no partial download is left beside it.
    QCOMPARE(filesLeft(), QStringList{"Other.skn"});
    QCOMPARE(m_services->callsOf(Kind::StartProgram).size(), 0);
    QCOMPARE(m_window->cmdUpdate->text(), UpdaterTexts::download());
}

void ProgressWindowTest::cancelDuringTransfer()
{
    // Part of the body, then silence: the download only ends by the cancel.
    m_server->answer("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(4096, 'x'),
                     LocalHttpServer::Ending::StayOpen);
    int barAfterCancel = -1;
    QString captionAfterCancel;
    bool clicked = false;
    // The handler clicks cancel from inside the first progress signal, while the download is still
    // running. The flag keeps later progress signals from clicking again.
    connect(m_window->FileDownloader, &FileDownloader::DownloadProgress, this, [&] {
        if (clicked)
            return;
        clicked = true;
        QCOMPARE(m_window->cmdUpdate->text(), UpdaterTexts::cancel());
        QVERIFY(m_window->ProgressBar->value() > 0);
        const QString grabTo = qEnvironmentVariable("KORVELIND_GRAB_DIR");
        if (!grabTo.isEmpty())
            m_window->grab().save(QDir(grabTo).filePath(QStringLiteral("ProgressRunning.png")));
        QTest::mouseClick(m_window->cmdUpdate, Qt::LeftButton);
        // These are read right after the cancel click returns, to show the window is already back
        // to its ready state.
        barAfterCancel = m_window->ProgressBar->value();
        captionAfterCancel = m_window->cmdUpdate->text();
    });

    // This click starts the download. It returns only once the cancel inside the progress handler
    // has ended the transfer.
    QTest::mouseClick(m_window->cmdUpdate, Qt::LeftButton);

    QVERIFY(clicked);
    QCOMPARE(barAfterCancel, 0);
    QCOMPARE(captionAfterCancel, UpdaterTexts::download());
    // A cancel shows no message, starts nothing and does not end the program.
    QCOMPARE(m_services->calls().size(), 0);
    QCOMPARE(filesLeft(), QStringList());
}

void ProgressWindowTest::exitDuringTransfer_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Command1") << false;
    QTest::newRow("close box") << true;
}

void ProgressWindowTest::exitDuringTransfer()
{
    QFETCH(bool, closeBox);
    // As in the cancel test, the server sends part of the body and then stays silent.
    m_server->answer("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(4096, 'x'),
                     LocalHttpServer::Ending::StayOpen);
    // On the first progress signal the window is left either through the close box or the Exit
    // button, depending on the row.
    connect(m_window->FileDownloader, &FileDownloader::DownloadProgress, this, [&] {
        if (closeBox)
            m_window->close();
        else
            QTest::mouseClick(m_window->Command1, Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    m_window->cmdUpdate->click();
    // The download stops at once instead of waiting for the silent server.
    QVERIFY(clock.elapsed() < 10000);
    // Both ways out end the program without a message and leave no partial file behind.
    QVERIFY(m_services->ended());
    QCOMPARE(m_services->messageTexts(), QStringList());
    QCOMPARE(filesLeft(), QStringList());
}

QTEST_MAIN(ProgressWindowTest)
#include "test_progress_window.moc"
