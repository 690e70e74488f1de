// Twenty seats on one shared database for a minute, the server restarted once while they
// work. Each seat is a process of its own (this program, started as a worker) that proposes a
// code, registers a subject and stores its 31 answers one by one through the store, and logs
// every write the store acknowledged. Afterwards no code is stored twice (letter case aside),
// no subject lacks one of its two rows, and every acknowledged answer is there.
// Runs only when a throw-away server is given (KORVELIND_TEST_POSTGRES, with
// KORVELIND_TEST_POSTGRES_RESTART naming the command that restarts it).

#include "PostgresFixture.h"
#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "Questionnaire.h"
#include "SeatSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int seatCount = 20;
constexpr int soakSeconds = 60;
constexpr int restartAfterSeconds = 20;

// ---- the seat: runs in a child process -------------------------------------------------

// One line per acknowledged write: "R <code>" or "A <code> <item> <value> <microseconds>".
int runSeat(const QStringList& args)
{
    const QString connection = args.value(0);
    const int seconds = args.value(1).toInt();
    const QString seat = args.value(2);
    QFile log(args.value(3));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return 2;
    QTemporaryDir seatFolder;
    SeatSettings settings(seatFolder.filePath(QStringLiteral("seat.conf")));
    PostgresStore store(connection, settings);
    const QDeadlineTimer deadline(seconds * 1000);
    auto pause = [&store] {
        QThread::msleep(100);
        store.reconnect();
    };
    auto write = [&log](const QByteArray& line) {
        log.write(line + '\n');
        log.flush();
    };
    int serial = 0;
    while (!deadline.hasExpired()) {
        const Stored<QString> proposal = store.proposeNextCode();
        if (proposal.failed()) {
            pause();
            continue;
        }
        Subject subject;
        subject.code = proposal.value.isEmpty() ? QStringLiteral("1") : proposal.value;
        subject.firstName = QStringLiteral("seat %1").arg(seat);
        subject.lastName = QString::number(++serial);
        const StoreError registered = store.registerSubject(subject);
        if (registered.kind == StoreError::Kind::CodeInUse)
            continue;
        if (registered.failed()) {
            pause();
            continue;
        }
        write("R " + subject.code.toUtf8());
        for (int item = 1; item <= Questionnaire::itemCount && !deadline.hasExpired();) {
            const int value = (item + serial) % Questionnaire::stepCount + 1;
            QElapsedTimer commit;
            commit.start();
            const StoreError saved = store.saveAnswer(subject.code, item, value);
            if (saved.failed()) {
                pause();
                continue;
            }
            write("A " + subject.code.toUtf8() + ' ' + QByteArray::number(item) + ' '
                  + QByteArray::number(value) + ' ' + QByteArray::number(commit.nsecsElapsed() / 1000));
            ++item;
        }
    }
    return 0;
}

} // namespace

class SharedSoakTest : public QObject
{
    Q_OBJECT
private slots:
    void twentySeatsThroughARestart()
    {
        const QByteArray restart = qgetenv("KORVELIND_TEST_POSTGRES_RESTART");
        if (!PostgresTestServer::isAvailable() || restart.isEmpty())
            QSKIP("no throw-away PostgreSQL server was started for the tests");
        StoreBackends::PostgresFixture fixture;
        QCOMPARE(fixture.setUp(), QString());
        const QString connection = fixture.uri();

        QTemporaryDir logs;
        QList<QProcess*> seats;
        for (int seat = 0; seat < seatCount; ++seat) {
            auto* process = new QProcess(this);
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("seat"), connection, QString::number(soakSeconds),
                            QString::number(seat), logs.filePath(QString::number(seat))});
            seats << process;
        }
        QTest::qWait(restartAfterSeconds * 1000);
        QCOMPARE(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromUtf8(restart)}), 0);
        for (QProcess* seat : seats) {
            QVERIFY(seat->waitForFinished((soakSeconds + 60) * 1000));
            QCOMPARE(seat->exitCode(), 0);
        }

        // What the seats were told was stored.
        QHash<QString, Answers> acknowledged;
        QList<qint64> commitMicros;
        for (int seat = 0; seat < seatCount; ++seat) {
            QFile log(logs.filePath(QString::number(seat)));
            QVERIFY(log.open(QIODevice::ReadOnly));
            while (!log.atEnd()) {
                const QList<QByteArray> parts = log.readLine().trimmed().split(' ');
                const QString code = QString::fromUtf8(parts.value(1));
                if (parts.value(0) == "R")
                    acknowledged.insert(code, Answers());
                else if (parts.value(0) == "A") {
                    acknowledged[code].set(parts.value(2).toInt(), parts.value(3).toInt());
                    commitMicros << parts.value(4).toLongLong();
                }
            }
        }
        QVERIFY(acknowledged.size() > seatCount);

        Store& store = fixture.store();
        int lost = 0;
        for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it) {
            const Stored<Answers> stored = store.answers(it.key());
            QVERIFY2(!stored.failed(), qPrintable(it.key()));
            for (int item = 1; item <= Questionnaire::itemCount; ++item)
                if (it->isAnswered(item) && stored.value.at(item) != it->at(item))
                    ++lost;
        }
        QCOMPARE(lost, 0);
        // Codes stored twice, letter case aside, and subjects with one of their two rows.
        QCOMPARE(fixture.scalar(R"(SELECT count(*) FROM (SELECT lower("Code") FROM "IDE")"
                                R"( GROUP BY 1 HAVING count(*) > 1) AS twice)"),
                 QStringLiteral("0"));
        QCOMPARE(fixture.scalar(R"(SELECT count(*) FROM "IDE" i FULL JOIN "Answer" a)"
                                R"( ON lower(a."Code") = lower(i."Code"))"
                                R"( WHERE i."Code" IS NULL OR a."Code" IS NULL)"),
                 QStringLiteral("0"));

        std::sort(commitMicros.begin(), commitMicros.end());
        const qint64 p99 = commitMicros.value(int(commitMicros.size() * 0.99));
        qInfo("soak: %d seats, %d subjects, %lld answers in %d s: %.0f commits/s, "
              "99th percentile commit %.1f ms",
              seatCount, int(acknowledged.size()), qint64(commitMicros.size()), soakSeconds,
              double(commitMicros.size() + acknowledged.size()) / soakSeconds, p99 / 1000.0);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "seat") == 0)
        return runSeat(app.arguments().mid(2));
    SharedSoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shared_soak.moc"
