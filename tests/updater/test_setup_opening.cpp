// How a downloaded setup is opened: a package goes to the desktop's package installer (or
// apt-get through pkexec when asked), never run as a program; an installed copy refuses
// anything else; a copy in its own folder starts a setup program as before.
#include "SetupOpening.h"

#include <QTest>

using SetupOpening::Way;

// Each case pairs a downloaded setup's path, whether the running copy is installed, and whether
// apt was asked for, with the expected way of opening it, the program to start and its arguments.
class TestSetupOpening : public QObject
{
    Q_OBJECT

private slots:
    void decide_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("installedCopy");
        QTest::addColumn<bool>("aptAsked");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");

        const QString deb = "/home/u/.local/share/Korvelind/korvelind_2.3_amd64.deb";
        const QString exe = "/opt/korvelind/setup-Korvelind.exe";
        QTest::newRow("installed, package") << deb << true << false << int(Way::PackageInstaller)
                                            << "xdg-open" << QStringList{deb};
        // Asking for apt changes the program from xdg-open to pkexec, which runs apt-get install
        // --yes on the same package path.
        QTest::newRow("installed, package, apt asked")
            << deb << true << true << int(Way::PackageInstaller) << "pkexec"
            << QStringList{"apt-get", "install", "--yes", deb};
        QTest::newRow("portable, package") << deb << false << false << int(Way::PackageInstaller)
                                           << "xdg-open" << QStringList{deb};
        // The package extension is matched regardless of case, so KORVELIND.DEB still goes to the
        // package installer.
        QTest::newRow("package, upper-case extension")
            << "/tmp/KORVELIND.DEB" << true << false << int(Way::PackageInstaller) << "xdg-open"
            << QStringList{"/tmp/KORVELIND.DEB"};
        QTest::newRow("installed, setup program") << exe << true << false << int(Way::Refuse)
                                                  << QString() << QStringList{};
        QTest::newRow("installed, setup program, apt asked")
            << exe << true << true << int(Way::Refuse) << QString() << QStringList{};
        // Only the last suffix counts: ".deb.sh" is not a package, so an installed copy refuses
        // it.
        QTest::newRow("installed, name only ends like a package")
            << "/tmp/setup.deb.sh" << true << false << int(Way::Refuse) << QString()
            << QStringList{};
        // A copy in its own folder runs the setup path itself as the program, with no arguments.
        QTest::newRow("portable, setup program") << exe << false << false << int(Way::RunProgram)
                                                 << exe << QStringList{};
    }

    void decide()
    {
        QFETCH(QString, setup);
        QFETCH(bool, installedCopy);
        QFETCH(bool, aptAsked);
        const SetupOpening::Opening opening = SetupOpening::decide(setup, installedCopy, aptAsked);
        // The way is compared as an int because the column was declared as int.
        QTEST(int(opening.way), "way");
        QTEST(opening.program, "program");
        QTEST(opening.arguments, "arguments");
    }
};

QTEST_GUILESS_MAIN(TestSetupOpening)
#include "test_setup_opening.moc"
