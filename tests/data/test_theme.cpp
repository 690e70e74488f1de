// Which skin a stored theme text selects, and that a window is dressed in it (or left plain).
#include "Skin.h"
#include "StoredTheme.h"
#include "TestProgramFolder.h"
#include "Theme.h"

#include <QTest>
#include <QWidget>

// Checks the skin each stored theme text selects, that every skin file gives its own look, and
// that a skin that cannot be read leaves the window plain.
class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void selection_data()
    {
        QTest::addColumn<QString>("th");
        QTest::addColumn<QString>("skinName"); // empty: plain look
        // "0", "12", an empty text and "2.5" all leave the plain look, while "4abc" is taken by
        // its leading number.
        QTest::newRow("0") << "0" << "";
        QTest::newRow("1") << "1" << "Chizh";
        QTest::newRow("3") << "3" << "Galaxy";
        QTest::newRow("10") << "10" << "WinAqua";
        QTest::newRow("11") << "11" << "Office 2007";
        QTest::newRow("12") << "12" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("fraction") << "2.5" << "";
        QTest::newRow("leading number") << "4abc" << "Temp";
    }

    void selection()
    {
        QFETCH(QString, th);
        QFETCH(QString, skinName);
        TestProgramFolder folder;
        QWidget window;
        window.setObjectName("Frm1");
        Skin skin;
        // The window is named Frm1, and the skin files are read from the test program folder.
        Theme::applyOnLoad(skin, &window, StoredTheme::fromText(th), folder.path());
        QCOMPARE(skin.name(), skinName);
        // A style sheet is set only when a skin is chosen, and the window property records the
        // skin's name, empty for the plain look.
        QCOMPARE(window.styleSheet().isEmpty(), skinName.isEmpty());
        QCOMPARE(window.property(Skin::windowProperty).toString(), skinName);
    }

    void elevenSkinsLookDifferent()
    {
        TestProgramFolder folder;
        QSet<QString> sheets;
        // Each of the eleven files is loaded into a fresh Skin; eleven distinct sheets in the set
        // prove that no two files give the same style.
        for (int number = 1; number <= 11; ++number) {
            Skin skin;
            QVERIFY2(skin.loadSkinFile(folder.path() + "/" + Theme::skinFileName(number)),
                     qPrintable(Theme::skinFileName(number)));
            sheets.insert(skin.styleSheet());
        }
        QCOMPARE(sheets.size(), 11);
    }

    void unreadableSkinLeavesPlainLook()
    {
        TestProgramFolder folder;
        // Theme 3 selects Galaxy, so removing its file makes loading fail; applyOnLoad then
        // returns 0 and sets no style sheet.
        QFile::remove(folder.path() + "/galaxy.skn");
        QWidget window;
        Skin skin;
        QCOMPARE(Theme::applyOnLoad(skin, &window, 3, folder.path()), 0);
        QVERIFY(window.styleSheet().isEmpty());
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
