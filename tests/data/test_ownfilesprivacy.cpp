// The program's files are its user's alone: under the creation mode every program sets first,
// what it makes is readable by no other account, whatever mode the desktop started it with;
// files an earlier version made readable by others are kept to their owner at start, once,
// and a file another user owns is left as it is.
#include "AppContext.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "OwnFilesPrivacy.h"
#include "OwnerOnly.h"
#include "ScriptedDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
int modeOf(const QString& path)
{
    struct stat found;
    return ::stat(QFile::encodeName(path).constData(), &found) == 0 ? int(found.st_mode & 07777)
                                                                   : -1;
}

void setMode(const QString& path, int mode)
{
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

void writeFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

class TestOwnFilesPrivacy : public QObject
{
    Q_OBJECT

private slots:
    // The desktop's usual 022 would make every new file readable by all.
    void newFilesAreOwnersAlone()
    {
        const mode_t before = ::umask(022);
        OwnerOnly::restrictCreation();
        QTemporaryDir dir;
        const QString folder = dir.filePath("data/Korvelind");
        QVERIFY(QDir().mkpath(folder));
        ScriptedDesktopServices services;
        AppContext context(services, folder);
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        // A write leaves SQLite's journal beside the file while it lasts: it takes the file's mode.
        int journalMode = -1;
        {
            QSqlQuery query(Database::connection(context.mainDatabase()));
            QVERIFY(query.exec("BEGIN"));
            QVERIFY(query.exec("UPDATE Theme SET Name = 'x'"));
            journalMode = modeOf(context.mainDatabase() + "-journal");
            QVERIFY(query.exec("COMMIT"));
        }
        Database::close(context.mainDatabase());
        QSaveFile saved(dir.filePath("export.csv"));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write("x");
        QVERIFY(saved.commit());
        ::umask(before);

        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(QFileInfo(context.mainDatabase()).absolutePath()), 0700);
        for (const QString& file : {context.mainDatabase(), context.settingsDatabase(),
                                    context.logoDatabase(), dir.filePath("export.csv")})
            QVERIFY2(modeOf(file) == 0600, qPrintable(file));
        QCOMPARE(journalMode, 0600);
    }

    void earlierVersionsFilesAreTightenedOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Korvelind");
        QVERIFY(QDir().mkpath(folder + "/DBKorvelind"));
        ScriptedDesktopServices services;
        AppContext context(services, folder);
        const QString main = context.mainDatabase();
        for (const QString& file : {main, main + "-journal", context.settingsDatabase(),
                                    context.logoDatabase()})
            writeFile(file);
        setMode(folder, 0755);
        setMode(folder + "/DBKorvelind", 0755);
        setMode(main, 0644);
        setMode(main + "-journal", 0644);
        setMode(context.settingsDatabase(), 0444); // read-only stays read-only
        setMode(context.logoDatabase(), 0600);

        const QStringList changed = OwnFilesPrivacy::tightenAtStart(context, true);
        QCOMPARE(changed, QStringList({folder, folder + "/DBKorvelind", main, main + "-journal",
                                       context.settingsDatabase()}));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(folder + "/DBKorvelind"), 0700);
        QCOMPARE(modeOf(main), 0600);
        QCOMPARE(modeOf(main + "-journal"), 0600);
        QCOMPARE(modeOf(context.settingsDatabase()), 0400);
        QCOMPARE(modeOf(context.logoDatabase()), 0600);
        QVERIFY(OwnFilesPrivacy::tightenAtStart(context, true).isEmpty());

        // The executables' folder is no data folder of ours: its mode is left as it is.
        setMode(folder, 0755);
        QVERIFY(OwnFilesPrivacy::tightenAtStart(context, false).isEmpty());
        QCOMPARE(modeOf(folder), 0755);
    }

    void anotherUsersFileIsLeftAsItIs()
    {
        if (::geteuid() != 0)
            QSKIP("only the administrator can give a file to another user");
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        QVERIFY(QDir(dir.path()).mkdir("DBKorvelind"));
        writeFile(context.mainDatabase());
        setMode(context.mainDatabase(), 0644);
        QCOMPARE(::chown(QFile::encodeName(context.mainDatabase()).constData(), 65534, 65534), 0);
        QVERIFY(!OwnFilesPrivacy::tightenAtStart(context, false).contains(context.mainDatabase()));
        QCOMPARE(modeOf(context.mainDatabase()), 0644);
    }
};

QTEST_GUILESS_MAIN(TestOwnFilesPrivacy)
#include "test_ownfilesprivacy.moc"
