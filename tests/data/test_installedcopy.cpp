// An installed copy: its program files are read-only, so the databases, logo and settings go
// to the user's data folder ($XDG_DATA_HOME/Korvelind), the programs it starts and the skins
// are taken from the program files, and the backup dialogs start in the user's documents.
// A copy in a writable folder keeps everything beside itself.
#include "AppContext.h"
#include "ProgramFolder.h"
#include "ScriptedDesktopServices.h"
#include "Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestInstalledCopy : public QObject
{
    Q_OBJECT

    // A fresh home folder for each case.
    std::unique_ptr<QTemporaryDir> m_homeDir;
    QString home(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? m_homeDir->path() : m_homeDir->filePath(relative);
    }

    // A folder no one may write in, not even root (who may write in any read-only folder).
    static QString readOnlyFolder() { return QStringLiteral("/proc"); }

private slots:
    void init()
    {
        m_homeDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_homeDir->isValid());
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home(".config")));
        qunsetenv("XDG_DATA_HOME");
    }

    void dataFolderOfAnInstalledCopy_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME unset") << QString() << ".local/share/Korvelind";
        QTest::newRow("XDG_DATA_HOME set") << "elsewhere/data" << "elsewhere/data/Korvelind";
    }

    void dataFolderOfAnInstalledCopy()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        if (!xdgDataHome.isEmpty())
            qputenv("XDG_DATA_HOME", QFile::encodeName(home(xdgDataHome)));
        const QString folder = ProgramFolder::prepare(readOnlyFolder());
        QCOMPARE(folder, home(expected));
        QVERIFY(QDir(folder).exists());
        // Nothing is put there before the databases are made at start.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void writableFolderKeepsItsData()
    {
        QTemporaryDir program;
        QCOMPARE(ProgramFolder::prepare(program.path()), program.path());
        QVERIFY(!QDir(home(".local/share/Korvelind")).exists());

        ScriptedDesktopServices services;
        AppContext context(services, program.path());
        context.setExecutableFolder(program.path());
        QCOMPARE(context.backupFolder(), QDir(program.path()).filePath("Back"));
        QCOMPARE(context.programPath("Emblavor"), QDir(program.path()).filePath("Emblavor"));
    }

    void installedCopyStartsProgramsAndBackupsWhereTheyBelong()
    {
        const QString data = ProgramFolder::prepare(readOnlyFolder());
        ScriptedDesktopServices services;
        AppContext context(services, data);
        context.setExecutableFolder("/usr/lib/korvelind");
        QCOMPARE(context.mainDatabase(), data + "/DBKorvelind/DBKorvelind.mdb");
        QCOMPARE(context.programPath("Emblavor"), QString("/usr/lib/korvelind/Emblavor"));
        QCOMPARE(context.programPath("Korvelindupdate"),
                 QString("/usr/lib/korvelind/Korvelindupdate"));
        // No documents folder yet: the home folder; once there is one, that.
        QCOMPARE(context.backupFolder(), home());
        QVERIFY(QDir(home()).mkpath("Documents"));
        QCOMPARE(context.backupFolder(), home("Documents"));
    }

    void skinsAreReadWhereTheyShip()
    {
        QTemporaryDir data;
        const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath("Mac.skn");
        QCOMPARE(Theme::skinPath(data.path(), "Mac.skn"), shipped);
        // A skin in the program folder itself (the build, a portable copy) is that one.
        QFile own(QDir(data.path()).filePath("Mac.skn"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        QCOMPARE(Theme::skinPath(data.path(), "Mac.skn"), own.fileName());
    }
};

QTEST_GUILESS_MAIN(TestInstalledCopy)
#include "test_installedcopy.moc"
