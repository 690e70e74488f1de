/*
 * Drives the logo tool's window through its buttons and checks what it shows, what messages it
 * gives and what ends up in the logo database. Each test builds a Fixture: a program folder, then
 * the window made on that folder's context, loaded with formLoad and shown. The folder's desktop
 * services answer the window's file dialogs from a queue of names and record every message box and
 * dialog call, so tests read those records instead of real dialogs. Stored rows are read back by
 * storedLogos on a read-only connection of its own and compared with the picture file's exact
 * bytes.
 */
#include "FileDialogFilter.h"
#include "Frmpicture.h"
#include "LogoFixtures.h"
#include "LogoTexts.h"
#include "PictureFile.h"

#include "AppContext.h"
#include "RoundLogo.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace LogoFixtures;
using Kind = ScriptedDesktopServices::Kind;

namespace {

// A program folder with the main program's databases and the logo tool's window on it.
struct Fixture
{
    // Declared before window, so it is built first and destroyed last; the window is made on this
    // folder's context and must not outlive it.
    TestProgramFolder folder;
    std::unique_ptr<Frmpicture> window;

    Fixture()
    {
        window = std::make_unique<Frmpicture>(folder.context());
        // formLoad is a separate step after construction, and show follows it so that isVisible
        // and the geometry checks see a window that is really on screen.
        window->formLoad();
        window->show();
    }
    ScriptedDesktopServices& services() { return folder.services(); }
    QString logoDatabase() { return folder.context().logoDatabase(); }
    // value() with an index of -1 gives an empty string, so this is empty rather than failing when
    // no message was recorded yet.
    QString lastMessage() { return services().messageTexts().value(services().messageTexts().size() - 1); }
    // The name is queued before the click because the dialog that the click opens takes the next
    // queued name; the tests pass an empty name for a cancelled dialog.
    void choose(const QString& path)
    {
        services().queueFileName(path);
        QTest::mouseClick(window->cmdselectlogo, Qt::LeftButton);
    }
    void store() { QTest::mouseClick(window->cmdstore, Qt::LeftButton); }
};

} // namespace

class TestFrmpicture : public QObject
{
    Q_OBJECT

private slots:
    // Layout checks: select, store and exit lie inside the window, right of the preview Image1,
    // stacked top to bottom in that order; Label1, retrieve and clear are hidden and placed
    // outside the window; building and showing make no service calls at all.
    void windowShowsPreviewLeftOfItsButtons()
    {
        Fixture f;
        Frmpicture& w = *f.window;
        QCOMPARE(w.objectName(), QStringLiteral("Frmpicture"));
        QVERIFY(w.windowTitle().trimmed().isEmpty());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        const QRect inside = w.rect();
        for (QPushButton* button : {w.cmdselectlogo, w.cmdstore, w.cmdexit}) {
            QVERIFY(button->isVisible());
            QVERIFY(inside.contains(button->geometry()));
            QVERIFY(button->x() > w.Image1->geometry().right());
        }
        QVERIFY(w.cmdselectlogo->y() < w.cmdstore->y());
        QVERIFY(w.cmdstore->geometry().bottom() < w.cmdexit->y());
        QVERIFY(!w.Label1->isVisible());
        QVERIFY(!w.cmdretrieve->isVisible() && !inside.intersects(w.cmdretrieve->geometry()));
        QVERIFY(!w.cmdclear->isVisible() && !inside.intersects(w.cmdclear->geometry()));
        QVERIFY(f.services().calls().isEmpty());
    }

    // Storing with nothing chosen gives exactly one box with the choose-picture text, no icon and
    // only an OK button, and no row is written.
    void storeBeforeChoosingAsksForAPicture()
    {
        Fixture f;
        f.store();
        const auto boxes = f.services().callsOf(Kind::MessageBox);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).text, LogoTexts::choosePicture());
        QCOMPARE(boxes.at(0).title, QStringLiteral("Emblavor"));
        QCOMPARE(boxes.at(0).icon, DesktopServices::Icon::None);
        QCOMPARE(boxes.at(0).buttons, DesktopServices::Buttons::Ok);
        QVERIFY(storedLogos(f.logoDatabase()).isEmpty());
    }

    // The stored row holds the file's own bytes, not a re-encoded image, and a second store
    // replaces that row, so the table still holds a single entry.
    void chosenPicturesAreStoredUnchangedInOneRow()
    {
        Fixture f;
        // A wide picture, stretched in the preview; the file's own bytes are what is stored.
        const QString jpg = writePicture(f.folder.path(), "wide.jpg", "JPG", 300, 20);
        f.choose(jpg);
        const auto dialogs = f.services().callsOf(Kind::OpenFile);
        QCOMPARE(dialogs.size(), 1);
        // The desktop service turns the "|" form into Qt's before the dialog shows it.
        QCOMPARE(FileDialogFilter::toQt(dialogs.at(0).filter),
                 QStringLiteral("Pictures (*.bmp *.ico *.jpg *.gif *.png)"));
        QVERIFY(f.window->hasPicture());
        QCOMPARE(f.window->chosenFileName(), jpg);
        f.store();
        QCOMPARE(f.lastMessage(), LogoTexts::logoStored());
        QCOMPARE(storedLogos(f.logoDatabase()), QList<QByteArray>{fileBytes(jpg)});

        // GIF comes from the fixed bytes of gifBytes, so comparing with gifBytes shows the file
        // went into the row untouched.
        const QString gif = writePicture(f.folder.path(), "logo.gif", "GIF");
        f.choose(gif);
        f.store();
        QCOMPARE(f.lastMessage(), LogoTexts::logoStored());
        QCOMPARE(storedLogos(f.logoDatabase()), QList<QByteArray>{gifBytes()});
    }

    // A round logo is previewed round, centred in the preview box (which is not square); the
    // file's bytes are stored as they are.
    void previewKeepsTheLogosProportions()
    {
        Fixture f;
        const QString png = QDir(f.folder.path()).filePath("round.png");
        QVERIFY(RoundLogo::image().save(png, "PNG"));
        f.choose(png);
        QLabel* preview = f.window->Image1;
        // The roundness check only means something because the preview box is clearly not square,
        // its sides differing by more than 10 pixels.
        QVERIFY(qAbs(preview->width() - preview->height()) > 10);
        // The label is grabbed as rendered and the bounds of what was drawn are measured; on
        // failure the message gives their width and height.
        const QRect drawn = RoundLogo::drawnBounds(preview->grab().toImage());
        QVERIFY2(RoundLogo::drawnRound(drawn),
                 qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
        QVERIFY(qAbs(drawn.center().x() - preview->rect().center().x()) <= 2);
        QVERIFY(qAbs(drawn.center().y() - preview->rect().center().y()) <= 2);
        f.store();
        QCOMPARE(storedLogos(f.logoDatabase()), QList<QByteArray>{fileBytes(png)});
    }

    // A cancelled dialog after a stored choice drops both the preview and the file name, so the
    // next store asks for a picture and the row stored earlier stays.
    void cancelledDialogClearsThePreview()
    {
        Fixture f;
        const QString jpg = writePicture(f.folder.path(), "logo.jpg", "JPG");
        f.choose(jpg);
        f.store();
        f.choose(QString());
        QVERIFY(!f.window->hasPicture());
        QVERIFY(f.window->chosenFileName().isEmpty());
        f.store();
        QCOMPARE(f.lastMessage(), LogoTexts::choosePicture());
        QCOMPARE(storedLogos(f.logoDatabase()), QList<QByteArray>{fileBytes(jpg)});
    }

    void refusedFileWritesNothing_data()
    {
        QTest::addColumn<bool>("huge");
        QTest::newRow("text renamed .jpg") << false;
        QTest::newRow("over the size limit") << true;
    }
    // Both files are refused at choose time: exactly one message, equal to the fault
    // PictureFile::read gives for the same path, no picture kept, and a later store asks for a
    // picture without writing.
    void refusedFileWritesNothing()
    {
        QFETCH(bool, huge);
        Fixture f;
        QString path = writeFile(f.folder.path(), "notes.jpg", "not a picture\n");
        if (huge) {
            path = writePicture(f.folder.path(), "huge.bmp", "BMP");
            QFile file(path);
            // resize pads the valid BMP with zero bytes up to maxBytes + 1, one byte over the
            // limit.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(PictureFile::maxBytes + 1));
        }
        f.choose(path);
        QCOMPARE(f.services().messageTexts().size(), 1);
        QCOMPARE(f.lastMessage(), PictureFile::read(path).fault);
        QVERIFY(!f.window->hasPicture());
        f.store();
        QCOMPARE(f.lastMessage(), LogoTexts::choosePicture());
        QVERIFY(storedLogos(f.logoDatabase()).isEmpty());
    }

    // The file is read again when storing: overwritten between choose and store, it gives the same
    // fault PictureFile::read reports and nothing is stored, though the preview was accepted.
    void pictureSpoiledAfterPreviewIsNotStored()
    {
        Fixture f;
        const QString jpg = writePicture(f.folder.path(), "logo.jpg", "JPG");
        f.choose(jpg);
        QVERIFY(f.window->hasPicture());
        writeFile(f.folder.path(), "logo.jpg", "overwritten meanwhile");
        f.store();
        QCOMPARE(f.lastMessage(), PictureFile::read(jpg).fault);
        QVERIFY(storedLogos(f.logoDatabase()).isEmpty());
    }

    // Built without Fixture: connections are closed before the logo file is replaced with
    // non-database bytes, so formLoad meets the damaged file and gives one message beginning with
    // the unusable-file text for that path.
    void unusableLogoDatabaseIsReportedAndKept()
    {
        TestProgramFolder folder;
        folder.closeConnections();
        const QString path = folder.context().logoDatabase();
        writeFile(folder.path(), "Sample.mdb", "damaged");
        Frmpicture window(folder.context());
        window.formLoad();
        QCOMPARE(folder.services().messageTexts().size(), 1);
        QVERIFY(folder.services().messageTexts().at(0).startsWith(LogoTexts::fileUnusable().arg(path)));

        folder.services().queueFileName(writePicture(folder.path(), "logo.bmp", "BMP"));
        QTest::mouseClick(window.cmdselectlogo, Qt::LeftButton);
        QTest::mouseClick(window.cmdstore, Qt::LeftButton);
        // Choosing and storing then gives a second message that is not the stored text, and the
        // file still holds exactly the bytes "damaged".
        QCOMPARE(folder.services().messageTexts().size(), 2);
        QVERIFY(folder.services().messageTexts().at(1) != LogoTexts::logoStored());
        QCOMPARE(fileBytes(path), QByteArray("damaged"));
    }

    // Another program writing the logo file: the store changes nothing and says so, naming
    // the file; the next store, once the file is free, lands.
    void logoFileHeldElsewhereIsSaidToBeBusy()
    {
        Fixture f;
        const QString bmp = writePicture(f.folder.path(), "logo.bmp", "BMP");
        f.choose(bmp);
        {
            // Another connection in an exclusive transaction keeps the window from writing; the
            // store must give the busy text naming the file.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
            other.setDatabaseName(f.logoDatabase());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            f.store();
            QCOMPARE(f.lastMessage(), LogoTexts::fileBusy().arg(f.logoDatabase()));
            // Rolled back and let go out of scope before removeDatabase, so the connection is no
            // longer in use when it is removed.
            QVERIFY(lock.exec("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase("writer");
        QVERIFY(storedLogos(f.logoDatabase()).isEmpty());
        // The earlier choice is still held, so storing again without choosing lands once the lock
        // is gone.
        f.store();
        QCOMPARE(f.lastMessage(), LogoTexts::logoStored());
        QCOMPARE(storedLogos(f.logoDatabase()), QList<QByteArray>{fileBytes(bmp)});
    }

    // Retrieve on an empty table says nothing is stored; after a store and a clear, retrieve
    // writes the stored bytes to output.jpg in the program folder (BMP bytes in spite of the name)
    // and shows the picture again.
    void retrieveWritesTheStoredLogoOut()
    {
        Fixture f;
        QTest::mouseClick(f.window->cmdretrieve, Qt::LeftButton);
        QCOMPARE(f.lastMessage(), LogoTexts::nothingStored());

        const QString bmp = writePicture(f.folder.path(), "logo.bmp", "BMP");
        f.choose(bmp);
        f.store();
        QTest::mouseClick(f.window->cmdclear, Qt::LeftButton);
        QVERIFY(!f.window->hasPicture());
        QTest::mouseClick(f.window->cmdretrieve, Qt::LeftButton);
        QCOMPARE(fileBytes(QDir(f.folder.path()).filePath("output.jpg")), fileBytes(bmp));
        QVERIFY(f.window->hasPicture());

        // Exit ends the program through the services rather than only closing the window.
        QTest::mouseClick(f.window->cmdexit, Qt::LeftButton);
        QVERIFY(f.services().ended());
    }
};

QTEST_MAIN(TestFrmpicture)
#include "test_Frmpicture.moc"
