// Qt's own Persian catalogue: standard buttons read Persian; without the catalogue, English.
#include "QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The captions of a message box's standard buttons, without their mnemonic marks.
QStringList buttonCaptions(QMessageBox::StandardButtons buttons)
{
    // Captions are read in the box's button order; removing '&' turns a mnemonic caption such as
    // "&Yes" into "Yes".
    QMessageBox box(QMessageBox::Question, "title", "text", buttons);
    QStringList captions;
    for (QAbstractButton* button : box.buttons())
        captions << button->text().remove(QLatin1Char('&'));
    return captions;
}

// Any Arabic-script character counts as proof of a translated caption.
bool hasArabicScript(const QString& text)
{
    for (const QChar ch : text)
        if (ch.script() == QChar::Script_Arabic)
            return true;
    return false;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs slots in declaration order, so this runs before a Persian translator is
    // installed into qApp; the shown code never removes that translator.
    void missingCatalogueLeavesEnglish()
    {
        QTemporaryDir empty;
        // The empty temporary folder holds no catalogue, so installing must report failure.
        QVERIFY(!QtTranslations::installPersian(*qApp, empty.path()));
        const QStringList captions = buttonCaptions(QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(captions.contains("Yes") && captions.contains("No"), qPrintable(captions.join(',')));
    }

    void standardButtonsSpeakPersian()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Skips rather than fails when Qt's Persian catalogue file is absent from the translations
        // folder.
        if (!QFile::exists(folder + "/qtbase_fa.qm"))
            QSKIP("Qt's Persian catalogue is not installed (qt6-translations-l10n)");
        QVERIFY(QtTranslations::installPersian(*qApp));
        const QStringList captions = buttonCaptions(QMessageBox::Ok | QMessageBox::Cancel
                                                    | QMessageBox::Yes | QMessageBox::No);
        // Each of the four standard buttons must have a caption containing Arabic script.
        QCOMPARE(captions.size(), 4);
        for (const QString& caption : captions)
            QVERIFY2(hasArabicScript(caption), qPrintable(captions.join(',')));
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
