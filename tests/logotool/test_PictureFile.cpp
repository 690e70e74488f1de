/*
 * Checks PictureFile::read against files made by the LogoFixtures helpers. Pictures in five
 * formats must come back with no fault, the file's exact bytes and a decoded image, even when the
 * extension names another format. Files that are no usable picture must come back not ok, with
 * empty bytes and a fault that names the path: text, empty, cut short, a JPEG missing its end, an
 * absent file, or one byte over maxBytes. The last slot ties LogoTexts' picture filter to
 * FileDialogFilter's Qt form.
 */
#include "FileDialogFilter.h"
#include "LogoFixtures.h"
#include "LogoTexts.h"
#include "PictureFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace LogoFixtures;

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreTakenByteForByte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpg") << "logo.jpg" << QByteArray("JPG");
        QTest::newRow("bmp") << "logo.bmp" << QByteArray("BMP");
        QTest::newRow("ico") << "logo.ico" << QByteArray("ICO");
        QTest::newRow("gif") << "logo.gif" << QByteArray("GIF");
        QTest::newRow("png") << "logo.png" << QByteArray("PNG");
        // JPEG bytes under a .bmp name: the row passes only if read accepts content whose
        // extension names a different format.
        QTest::newRow("jpg named .bmp") << "logo.bmp" << QByteArray("JPG");
    }
    void picturesAreTakenByteForByte()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString path = writePicture(dir.path(), name, format.constData());
        const PictureFile::Result result = PictureFile::read(path);
        QCOMPARE(result.fault, QString());
        QCOMPARE(result.bytes, fileBytes(path));
        QVERIFY(!result.image.isNull());
    }

    void filesThatAreNoLogoAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: see `kind`
        QTest::addColumn<QString>("kind");
        // Rows with an empty kind write their content as given, so the file exists but holds no
        // picture.
        QTest::newRow("text renamed .jpg") << "notes.jpg" << QByteArray("not a picture\n") << "";
        QTest::newRow("empty .gif") << "empty.gif" << QByteArray() << "";
        QTest::newRow("cut-off jpg") << "cut.jpg" << QByteArray() << "cut";
        // The decoder fills the missing part in grey and says so: refused as incomplete.
        QTest::newRow("jpg missing its end") << "part.jpg" << QByteArray() << "incomplete";
        QTest::newRow("text renamed .png") << "notes.png" << QByteArray("not a picture\n") << "";
        QTest::newRow("cut-off png") << "cut.png" << QByteArray() << "cut";
        QTest::newRow("missing") << "gone.jpg" << QByteArray() << "missing";
        QTest::newRow("over the limit") << "huge.bmp" << QByteArray() << "huge";
    }
    void filesThatAreNoLogoAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = QDir(dir.path()).filePath(name);
        // Writes a whole picture, then overwrites it with its first 20 bytes, so the file begins
        // like the format but its data is cut short.
        if (kind == "cut") {
            const char* format = name.endsWith(".png") ? "PNG" : "JPG";
            const QByteArray whole = fileBytes(writePicture(dir.path(), name, format));
            writeFile(dir.path(), name, whole.left(20));
        } else if (kind == "incomplete") {
            // Every pixel differs, so the JPEG data is long enough that keeping 6/10 of it still
            // decodes a start; a 10000-byte file, for example, keeps 6000 bytes.
            QImage picture(240, 160, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb(x, y, (x * y) & 255));
            QVERIFY(picture.save(path, "JPG"));
            const QByteArray jpg = fileBytes(path);
            writeFile(dir.path(), name, jpg.left(jpg.size() * 6 / 10));
        } else if (kind == "huge") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Resizing sets the length without writing content, putting the file exactly one byte
            // past the limit.
            QVERIFY(file.resize(PictureFile::maxBytes + 1));
        } else if (kind != "missing") {
            writeFile(dir.path(), name, content);
        }
        const PictureFile::Result result = PictureFile::read(path);
        QVERIFY(!result.ok());
        QVERIFY(result.fault.contains(path));
        QVERIFY(result.bytes.isEmpty());
        if (kind == "huge")
            QVERIFY(result.fault.contains(QString::number(PictureFile::maxBytes / 1024)));
        // The marker word must appear for the incomplete JPEG and for no other refusal.
        QCOMPARE(result.fault.contains(QStringLiteral("ناقص")), kind == "incomplete");
    }

    void dialogFilterShowsThePictureTypes()
    {
        QCOMPARE(FileDialogFilter::toQt(LogoTexts::pictureFilter()),
                 QStringLiteral("Pictures (*.bmp *.ico *.jpg *.gif *.png)"));
        // A description that already carries parentheses is not given a second pattern list, and
        // the closing bar adds no empty entry.
        QCOMPARE(FileDialogFilter::toQt("Icons|*.ico|All files (*.*)|*.*|"),
                 QStringLiteral("Icons (*.ico);;All files (*.*)"));
    }
};

QTEST_MAIN(TestPictureFile)
#include "test_PictureFile.moc"
