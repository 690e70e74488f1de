// The backup window: its load, the dialogs, BACKUP and REASTOR with their questions and
// messages, the guard against a second copy, and the end of the program on every way out.

#include "Backup.h"
#include "BackupTexts.h"
#include "Database.h"
#include "FileBytes.h"
#include "DatabaseFiles.h"
#include "Frmbackup.h"
#include "PersianDate.h"
#include "TestProgramFolder.h"
#include "Twips.h"
#include "UnwritableFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QUuid>

using Kind = ScriptedDesktopServices::Kind;
using Answer = DesktopServices::Answer;

// init gives each test a folder with a Back directory, two subjects "1" and "2", and a shown
// backup window; queued answers and file names feed the window's questions and dialogs, and the
// recorded calls and ended() are checked afterwards.
class TestFrmbackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultName();
    void load();
    void dialogs();
    void backup_data();
    void backup();
    void secondCopyAndCloseWaitForTheFirst();
    void restoreRefused_data();
    void restoreRefused();
    void restoreBringsBackupBack();
    void restoreWaitsForAnotherWriter();
    void everyWayOutEnds_data();
    void everyWayOutEnds();
    void helpPanel();

private:
    QString mainDatabase() const { return m_folder->context().mainDatabase(); }
    QStringList subjectCodes() const
    {
        // The codes are taken in rowid (insertion) order, joined with commas and split again; an
        // empty table gives an empty list, because SkipEmptyParts drops the single empty part.
        return m_folder->scalar("SELECT group_concat(Code) FROM (SELECT Code FROM IDE ORDER BY rowid)")
            .toString()
            .split(',', Qt::SkipEmptyParts);
    }
    // A byte copy of the main database as it is now, with every connection closed first.
    QString snapshotOfDatabase(const QString& name)
    {
        m_folder->closeConnections();
        const QString path = QDir(m_folder->path()).filePath(name);
        // QFile::copy will not overwrite a file that already exists, so each name passed here must
        // be new in the folder.
        QFile::copy(mainDatabase(), path);
        return path;
    }

    std::unique_ptr<TestProgramFolder> m_folder;
    // A QPointer, so the window closing itself leaves it null for the checks and for cleanup.
    QPointer<Frmbackup> m_window;
};

void TestFrmbackup::init()
{
    m_folder = std::make_unique<TestProgramFolder>();
    QVERIFY(m_folder->isValid());
    // Back is created in advance; restoreBringsBackupBack removes it to check that a restore
    // creates it again.
    QDir(m_folder->path()).mkdir("Back");
    m_folder->addSubject("1");
    m_folder->addSubject("2");
    m_window = new Frmbackup(m_folder->context());
    m_window->show();
}

void TestFrmbackup::cleanup()
{
    // Deleting a null QPointer does nothing, so tests in which the window has already gone still
    // clean up.
    delete m_window;
    m_folder.reset();
}

void TestFrmbackup::defaultName()
{
    // Hours without padding, minutes with two digits and seconds dropped: 9:05:59 gives "9.05",
    // midnight gives "0.00".
    QCOMPARE(Backup::clockText(QTime(14, 35)), QStringLiteral("14.35"));
    QCOMPARE(Backup::clockText(QTime(9, 5, 59)), QStringLiteral("9.05"));
    QCOMPARE(Backup::clockText(QTime(0, 0)), QStringLiteral("0.00"));
    // The default name joins the Persian date of 2023-07-31, 1402.5.9, with the clock text 14.35
    // and the .mdbB ending.
    QCOMPARE(Backup::defaultBackupName(PersianDate(QDate(2023, 7, 31), 4),
                                       Backup::clockText(QTime(14, 35))),
             QStringLiteral("در تاريخ1402.5.9 ساعت)14.35).mdbB"));
}

void TestFrmbackup::load()
{
    // Both date labels show today's date, and the window's position is given in twips.
    QCOMPARE(m_window->Label1->text(), PersianDate(QDate::currentDate(), 4));
    QCOMPARE(m_window->Label3->text(), m_window->Label1->text());
    QCOMPARE(m_window->pos(), Twips::rect(2340, 765, 0, 0).topLeft());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Back up ...  Reastor"));
    QVERIFY(m_window->Frame1->isHidden());
    // The clock follows the time of day.
    m_window->Label2->setText("x");
    // Label2 is set to "x" and polled for up to 2.5 seconds until the clock overwrites it; the
    // previous minute is also accepted, since the minute can roll over between that update and the
    // check.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->Label2->text() != "x", 2500);
    QVERIFY(m_window->Label2->text() == Backup::clockText(QTime::currentTime())
            || m_window->Label2->text() == Backup::clockText(QTime::currentTime().addSecs(-60)));

    // The theme stored in the settings row dresses the window.
    delete m_window;
    m_folder->exec("UPDATE Theme SET TH = '3'");
    // The window is built again after theme '3' is stored, so the new construction sees the theme
    // and loads its skin.
    m_window = new Frmbackup(m_folder->context());
    QVERIFY(m_window->Skin1.isLoaded());
}

void TestFrmbackup::dialogs()
{
    auto& services = m_folder->services();
    const QString back = m_folder->context().backupFolder();
    const QString chosen = QDir(back).filePath("chosen.mdbB");
    // Each click takes one queued file name; the empty one stands for a cancelled dialog, after
    // which the box still holds the first path in native separators.
    services.queueFileName(chosen);
    m_window->b1->click();
    services.queueFileName(QString()); // cancelled: the box keeps its path
    m_window->b1->click();
    QCOMPARE(m_window->Text1->text(), QDir::toNativeSeparators(chosen));

    // Both save dialogs are recorded, and the first one opens on the default name built from the
    // window's date and clock labels, inside Back.
    const auto saves = services.callsOf(Kind::SaveFile);
    QCOMPARE(saves.size(), 2);
    QCOMPARE(saves[0].filter, QStringLiteral("Database Backup |*.mdbB"));
    QCOMPARE(saves[0].initialPath,
             QDir(back).filePath(Backup::defaultBackupName(m_window->Label3->text(),
                                                           m_window->Label2->text())));

    services.queueFileName(chosen);
    m_window->b2->click();
    services.queueFileName(QString());
    m_window->b2->click();
    QCOMPARE(m_window->Text2->text(), QDir::toNativeSeparators(chosen));
    const auto opens = services.callsOf(Kind::OpenFile);
    QCOMPARE(opens.size(), 2);
    QCOMPARE(opens[0].filter, QStringLiteral("Database Backup |*.mdbB"));
    // The open dialog starts at the Back folder itself, not at a file in it.
    QCOMPARE(opens[0].initialPath, back);
}

void TestFrmbackup::backup_data()
{
    QTest::addColumn<QString>("path");        // "" = empty box, else a name in Back
    QTest::addColumn<QByteArray>("existing"); // bytes already at the path; empty: none
    QTest::addColumn<int>("answer");          // to the replace question, -1: none asked
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QStringList>("messages");

    const QString done = BackupTexts::backupDone();
    // A path of spaces counts as an empty box; the 300000 bytes of 'x' make an existing file,
    // which brings up the replace question.
    QTest::newRow("empty box") << "" << QByteArray() << -1 << false
                               << QStringList{BackupTexts::backupPathMissing()};
    QTest::newRow("blank box") << "   " << QByteArray() << -1 << false
                               << QStringList{BackupTexts::backupPathMissing()};
    QTest::newRow("new file") << "new.mdbB" << QByteArray() << -1 << true << QStringList{done};
    QTest::newRow("existing, Yes")
        << "old.mdbB" << QByteArray(300000, 'x') << int(Answer::Yes) << true
        << QStringList{BackupTexts::replaceQuestion(), done};
    QTest::newRow("existing, No")
        << "old.mdbB" << QByteArray(300000, 'x') << int(Answer::No) << false
        << QStringList{BackupTexts::replaceQuestion(), BackupTexts::backupRefused()};
}

void TestFrmbackup::backup()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, existing);
    QFETCH(int, answer);
    QFETCH(bool, copied);
    QFETCH(QStringList, messages);
    auto& services = m_folder->services();

    // A blank path is used as it is; any other name is placed in the backup folder.
    const QString target = path.trimmed().isEmpty()
        ? path : QDir(m_folder->context().backupFolder()).filePath(path);
    if (!existing.isEmpty())
        writeFile(target, existing);
    // An answer is queued only for the rows where the replace question is asked.
    if (answer >= 0)
        services.queueAnswer(Answer(answer));
    // Typed by hand: the existing file is found all the same.
    m_window->Text1->setText(target);
    m_window->VisualButtonEx2->click();

    // Every message is compared in order, e.g. for "existing, No": the question and then the
    // refusal.
    QCOMPARE(services.messageTexts(), messages);
    const auto boxes = services.callsOf(Kind::MessageBox);
    if (path.trimmed().isEmpty()) {
        QCOMPARE(boxes[0].title, BackupTexts::errorTitle());
        QCOMPARE(boxes[0].icon, DesktopServices::Icon::Warning);
    }
    if (answer >= 0) {
        QCOMPARE(boxes[0].buttons, DesktopServices::Buttons::YesNo);
        QCOMPARE(boxes[0].icon, DesktopServices::Icon::None);
    }
    if (answer == int(Answer::No))
        QCOMPARE(boxes[1].icon, DesktopServices::Icon::Information);
    // The program ends only when the copy was made; every refused row leaves it running.
    QCOMPARE(services.ended(), copied);
    if (copied)
        QCOMPARE(readFile(target), readFile(mainDatabase()));
    else if (!existing.isEmpty())
        QCOMPARE(readFile(target), existing);
    // Counted with hidden files included, so the folder holds nothing but the target, or nothing
    // at all when there is no target.
    QCOMPARE(QDir(m_folder->context().backupFolder()).entryList(QDir::Files | QDir::Hidden).size(),
             copied || !existing.isEmpty() ? 1 : 0);
}

void TestFrmbackup::secondCopyAndCloseWaitForTheFirst()
{
    auto& services = m_folder->services();
    m_window->Text1->setText(QDir(m_folder->context().backupFolder()).filePath("a.mdbB"));
    // Text2 also gets a source, so the restore button has a path while it is clicked during the
    // copy.
    m_window->Text2->setText(snapshotOfDatabase("source.mdbB"));
    bool busySeen = false;
    // Runs between the chunks of the first copy.
    QTimer::singleShot(0, this, [&] {
        // The zero-delay timer fires only while the click's copy runs the event loop; the window
        // must report it is copying, with both buttons disabled.
        busySeen = m_window->isCopying() && !m_window->VisualButtonEx2->isEnabled()
            && !m_window->VisualButtonEx3->isEnabled();
        m_window->VisualButtonEx2->click();
        m_window->VisualButtonEx3->click();
        QTest::keyClick(m_window, Qt::Key_Escape);
    });
    m_window->VisualButtonEx2->click();
    // The clicks and the Esc made during the copy add no second message and do not destroy the
    // window; the copy still finishes and ends the program.
    QVERIFY(busySeen);
    QVERIFY(m_window); // still here while the copy ran
    QCOMPARE(services.messageTexts(), QStringList{BackupTexts::backupDone()});
    QVERIFY(services.ended());
}

void TestFrmbackup::restoreRefused_data()
{
    QTest::addColumn<QString>("source"); // "" = empty box; else a file made by the test
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("box"); // "plain", "refused file" or "other failure"

    // A failed restore is headed as one, says why, and that the data was left as it was.
    const QString failed = BackupTexts::restoreFailed() + '\n';
    QTest::newRow("empty box") << "" << -1 << BackupTexts::restorePathMissing() << "plain";
    QTest::newRow("answered No") << "good" << int(Answer::No) << BackupTexts::restoreRefused()
                                 << "plain";
    QTest::newRow("missing file") << "missing" << int(Answer::Yes)
                                  << failed + BackupTexts::sourceMissing() << "refused file";
    QTest::newRow("not a database") << "text" << int(Answer::Yes)
                                    << failed + BackupTexts::sourceNotBackup() << "refused file";
    // Not the chosen file's fault (the other writer: restoreWaitsForAnotherWriter): the box
    // that asks to close the other windows.
    QTest::newRow("database folder cannot be written")
        << "good, folder unwritable" << int(Answer::Yes) << failed + BackupTexts::noPermission()
        << "other failure";
}

void TestFrmbackup::restoreRefused()
{
    QFETCH(QString, source);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QString, box);
    auto& services = m_folder->services();

    QString path;
    // The snapshot is taken in every row, before subject "3" is added, so the good source differs
    // from the database the restore must leave alone.
    const QString good = snapshotOfDatabase("good.mdbB");
    if (source.startsWith("good")) {
        path = good;
    } else if (source == "missing") {
        path = QDir(m_folder->path()).filePath("Back/none.mdbB");
    } else if (source == "text") {
        path = QDir(m_folder->path()).filePath("notes.mdbB");
        // A text file of 32-byte lines repeated 500 times, 16000 bytes, that is not a database.
        writeFile(path, QByteArray("just some words, not a database\n").repeated(500));
    }
    // The database the restore must leave alone differs from every source.
    m_folder->addSubject("3");
    const QByteArray before = readFile(mainDatabase());
    // The Back listing is taken before the click, so an added safety copy would show in the last
    // comparison.
    const QStringList backFolder = QDir(m_folder->context().backupFolder()).entryList(QDir::Files);
    const QString databaseFolder = QFileInfo(mainDatabase()).path();
    std::unique_ptr<UnwritableFile> unwritable;
    if (source == "good, folder unwritable") {
        // Only the row with the unwritable folder guards the database folder; file systems where
        // the folder cannot refuse writes skip that row.
        unwritable = std::make_unique<UnwritableFile>(databaseFolder);
        if (!unwritable->isRefusing())
            QSKIP("this file system cannot make a folder refuse writes");
    }
    if (answer >= 0)
        services.queueAnswer(Answer(answer));
    m_window->Text2->setText(path);
    m_window->VisualButtonEx3->click();
    // The guard is released right after the click, before any file is read or listed.
    unwritable.reset();

    const auto boxes = services.callsOf(Kind::MessageBox);
    // An empty box gives one message; every other row gives the question and then the result.
    QCOMPARE(boxes.size(), answer >= 0 ? 2 : 1);
    if (answer >= 0) {
        QVERIFY(boxes[0].text.endsWith(BackupTexts::restoreQuestion()));
        QCOMPARE(boxes[0].buttons, DesktopServices::Buttons::YesNo);
    }
    const auto& last = boxes.last();
    if (box == "plain") {
        QCOMPARE(last.text, message);
    } else {
        QVERIFY2(last.text.startsWith(message), qPrintable(last.text));
        // The expected ending depends on the kind of failure: a refused file ends with the
        // untouched notice, and any other failure also asks for the other windows to be closed.
        const QString ending = box == "refused file"
            ? BackupTexts::databaseUntouched()
            : BackupTexts::databaseUntouched() + '\n' + BackupTexts::closeOtherForms();
        QVERIFY2(last.text.endsWith(ending), qPrintable(last.text));
        // A refused file has the critical icon and the fixed title; any other failure has the
        // warning icon and the error title.
        QCOMPARE(last.icon, box == "refused file" ? DesktopServices::Icon::Critical
                                                  : DesktopServices::Icon::Warning);
        QCOMPARE(last.title, box == "refused file" ? QString("Korvelind") : BackupTexts::errorTitle());
    }
    // In every row the program keeps running, the database bytes and subjects stay the same, and
    // the database folder holds only the main file.
    QVERIFY(!services.ended());
    QCOMPARE(readFile(mainDatabase()), before);
    QCOMPARE(subjectCodes(), (QStringList{"1", "2", "3"}));
    QCOMPARE(QDir(databaseFolder).entryList(QDir::Files | QDir::Hidden),
             QStringList{"DBKorvelind.mdb"});
    // A restore that did not happen keeps no safety copy either.
    QCOMPARE(QDir(m_folder->context().backupFolder()).entryList(QDir::Files), backFolder);
}

// The question says the data will be replaced and where a copy of it goes; after the restore
// that copy holds the data that was replaced, and a second restore keeps a copy of its own.
void TestFrmbackup::restoreBringsBackupBack()
{
    const QString backup = snapshotOfDatabase("kept.mdbB");
    // After the snapshot of subjects 1 and 2, the live database is changed to hold only 7; these
    // are the bytes that the restore replaces.
    m_folder->exec("DELETE FROM IDE");
    m_folder->addSubject("7");
    QCOMPARE(subjectCodes(), QStringList{"7"}); // the connection is open on the old file
    const QByteArray replaced = readFile(mainDatabase());
    // The Back folder is removed, so the restore has to make it again for its safety copy.
    QDir(m_folder->context().backupFolder()).removeRecursively(); // made when needed
    auto& services = m_folder->services();
    services.queueAnswer(Answer::Yes);
    m_window->Text2->setText(backup);
    m_window->VisualButtonEx3->click();

    const QStringList texts = services.messageTexts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[1], BackupTexts::restoreDone());
    // A successful restore ends the program; the database matches the backup bytes, has subjects 1
    // and 2 again, and has no leftover file beside it.
    QVERIFY(services.ended());
    QCOMPARE(readFile(mainDatabase()), readFile(backup));
    QCOMPARE(subjectCodes(), (QStringList{"1", "2"}));
    QCOMPARE(QDir(QFileInfo(mainDatabase()).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"DBKorvelind.mdb"});

    const QDir back(m_folder->context().backupFolder());
    const QStringList kept = back.entryList(QDir::Files | QDir::Hidden);
    // Exactly one safety copy, named from the lead, the prefix and today's date, ending in .mdbB;
    // the question gave its native path, and the copy holds the replaced bytes and gets an empty
    // string from checkCopy.
    QCOMPARE(kept.size(), 1);
    const QString safetyCopy = back.filePath(kept.first());
    QVERIFY2(kept.first().startsWith(BackupTexts::safetyCopyLead() + BackupTexts::namePrefix()
                                     + PersianDate(QDate::currentDate(), 4)),
             qPrintable(kept.first()));
    QVERIFY(kept.first().endsWith(".mdbB"));
    QCOMPARE(texts[0], BackupTexts::restoreReplaces().arg(QDir::toNativeSeparators(safetyCopy))
                           + '\n' + BackupTexts::restoreQuestion());
    QCOMPARE(readFile(safetyCopy), replaced);
    QCOMPARE(Backup::checkCopy(safetyCopy), QString());

    // Restored again within the same minute: the first safety copy stays as it was.
    services.clear();
    // With the records cleared, a second restore reuses the path in Text2; within the same minute
    // it must add a second file rather than overwrite the first.
    services.queueAnswer(Answer::Yes);
    m_window->VisualButtonEx3->click();
    QCOMPARE(readFile(safetyCopy), replaced);
    QCOMPARE(back.entryList(QDir::Files).size(), 2);
}

void TestFrmbackup::restoreWaitsForAnotherWriter()
{
    // Another program is half-way through a write: the restore waits a moment, then gives up
    // and says so, leaving the database and that program's write alone.
    const QString backup = snapshotOfDatabase("kept.mdbB");
    m_folder->addSubject("3");
    m_folder->closeConnections();
    // A unique connection name keeps this connection apart from the folder's own connections.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name);
        other.setDatabaseName(mainDatabase());
        QVERIFY(other.open());
        QSqlQuery write(other);
        // BEGIN IMMEDIATE takes the write lock before the restore is clicked, so the restore meets
        // a database another writer holds.
        QVERIFY(write.exec("BEGIN IMMEDIATE"));
        QVERIFY(write.exec("INSERT INTO IDE (Code) VALUES ('4')"));
        m_folder->services().queueAnswer(Answer::Yes);
        m_window->Text2->setText(backup);
        m_window->VisualButtonEx3->click();
        // The commit after the click shows that the other write survived; the query is dropped and
        // the connection closed before removeDatabase, which needs no query still using it.
        QVERIFY(write.exec("COMMIT"));
        write = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(name);

    const auto boxes = m_folder->services().callsOf(Kind::MessageBox);
    QCOMPARE(boxes.size(), 2);
    // Not the chosen file's fault: the box that asks to close the other windows.
    QCOMPARE(boxes[1].text, BackupTexts::restoreFailed() + '\n' + BackupTexts::databaseBusy()
                                + '\n' + BackupTexts::databaseUntouched() + '\n'
                                + BackupTexts::closeOtherForms());
    QCOMPARE(boxes[1].title, BackupTexts::errorTitle());
    QCOMPARE(boxes[1].icon, DesktopServices::Icon::Warning);
    QVERIFY(!m_folder->services().ended());
    // Subject "4" is the other writer's committed insert, next to the three that were there
    // before.
    QCOMPARE(subjectCodes(), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(QDir(QFileInfo(mainDatabase()).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"DBKorvelind.mdb"});
}

void TestFrmbackup::everyWayOutEnds_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("exit button") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void TestFrmbackup::everyWayOutEnds()
{
    QFETCH(int, way);
    // Way 0 is the exit button, way 1 is Esc and way 2 is the close box.
    if (way == 0)
        m_window->Command1->click();
    else if (way == 1)
        QTest::keyClick(m_window->Text1, Qt::Key_Escape);
    else
        m_window->close();
    QVERIFY(m_folder->services().ended());
    // The window may be deleted later through the event loop, so the check waits until the
    // QPointer is null.
    QTRY_VERIFY(!m_window);
}

void TestFrmbackup::helpPanel()
{
    // Command3 shows the help frame; the text must contain both done messages and the two fixed
    // lines, and end with the last of them.
    m_window->Command3->click();
    QVERIFY(m_window->Frame1->isVisible());
    const QString help = m_window->Text4->toPlainText();
    for (const QString& line : {BackupTexts::backupDone(), BackupTexts::restoreDone(),
                                QStringLiteral("روش بازيابي کردن اطلاعات"), QStringLiteral("موفق و پيروز باشيد")})
        QVERIFY2(help.contains(line), qPrintable(line));
    QVERIFY(help.trimmed().endsWith(QStringLiteral("موفق و پيروز باشيد")));
    // Command2 hides the help again, and neither button ends the program.
    m_window->Command2->click();
    QVERIFY(m_window->Frame1->isHidden());
    QVERIFY(!m_folder->services().ended());
}

QTEST_MAIN(TestFrmbackup)
#include "test_Frmbackup.moc"
