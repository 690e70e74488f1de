// The folder a program works in: its executables' folder when that can be written; else the
// per-user data folder, but only when the executables' folder holds no databases. A folder
// with the clinic's databases that cannot be written is said so, with the reason, and no
// other folder is taken, so no one works on with empty data beside the real ones.
#include "DatabaseNames.h"
#include "ProgramFolder.h"
#include "ProgramFolderTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// While it lives, the administrator's power to write past a folder's permissions is set aside
// in this thread, so a folder without write permission refuses writes as it would for any
// other user (tests may run as root). Nothing changes for other users.
class NoPermissionOverride
{
public:
    NoPermissionOverride()
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, reduced);
    }
    ~NoPermissionOverride() { ::syscall(SYS_capset, &m_header, m_saved); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
};

void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString dataFolder() const { return m_home.filePath("share/Korvelind"); }

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("share")));
        QCoreApplication::setApplicationName("Korvelind");
    }

    void writableFolderIsUsedAsItIs()
    {
        QTemporaryDir shipped;
        writeFile(shipped.filePath("BLUE.skn"));
        const ProgramFolder::Prepared place = ProgramFolder::prepare(shipped.path(),
                                                                     DatabaseNames::all());
        QCOMPARE(place.folder, shipped.path());
        QCOMPARE(place.fault, QString());
        QCOMPARE(entries(shipped.path()), QStringList{"BLUE.skn"}); // the probe is gone
    }

    void readOnlyFolder_data()
    {
        QTest::addColumn<QString>("database"); // empty: an installed copy, no databases
        QTest::newRow("installed copy") << QString();
        for (const QString& database : DatabaseNames::all())
            QTest::newRow(qPrintable(database)) << database;
    }

    // A read-only folder with no databases is an installed copy: the per-user folder is used,
    // and receives no copy of the skins. With any database in it, the program stays with it and says why it cannot go on.
    void readOnlyFolder()
    {
        QFETCH(QString, database);
        QDir(dataFolder()).removeRecursively();
        QTemporaryDir shipped;
        writeFile(shipped.filePath("BLUE.skn"));
        if (!database.isEmpty())
            writeFile(shipped.filePath(database));
        QVERIFY(::chmod(QFile::encodeName(shipped.path()).constData(), 0555) == 0);
        ProgramFolder::Prepared place;
        {
            NoPermissionOverride asAnyUser;
            place = ProgramFolder::prepare(shipped.path(), DatabaseNames::all());
        }
        ::chmod(QFile::encodeName(shipped.path()).constData(), 0755);
        if (database.isEmpty()) {
            QCOMPARE(place.folder, dataFolder());
            QCOMPARE(place.fault, QString());
            // The skins are read where they ship, never copied.
            QVERIFY(!QFile::exists(dataFolder() + "/BLUE.skn"));
            return;
        }
        QCOMPARE(place.folder, shipped.path());
        QVERIFY2(place.fault.contains(QDir::toNativeSeparators(shipped.path())),
                 qPrintable(place.fault));
        QVERIFY2(place.fault.contains(ProgramFolderTexts::noPermission()),
                 qPrintable(place.fault));
        QVERIFY(!QFile::exists(dataFolder()));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
