// The next-code proposal and a whole registration (the subject and its answer row) through the
// shared database's store, with 100,000 subjects stored, against psql running the same
// statements in one transaction, interleaved round by round (goal: the store within 2 times
// psql). psql runs as a user would run it, one process per round; its start-up (process,
// connection, password exchange, end) is also measured alone, round by round, and taken out,
// and the same statements are also run by one psql session for every round, which leaves
// nothing but the statements.
//
//   bench_shared_registration [rounds] [subjects]     (default 51 rounds, 100000 subjects)
#include "BenchServer.h"
#include "Database.h"
#include "Median.h"
#include "StoredNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Database::quoted;
using Database::quotedList;

Subject subjectWithCode(const QString& code)
{
    Subject subject;
    subject.code = code;
    subject.firstName = QStringLiteral("First");
    subject.lastName = QStringLiteral("Last");
    subject.age = QStringLiteral("30");
    subject.sex = QStringLiteral("M");
    subject.maritalStatus = QStringLiteral("S");
    subject.education = QStringLiteral("BA");
    subject.date = QStringLiteral("1403/01/01");
    subject.time = QStringLiteral("10:00:00");
    subject.group = QStringLiteral("A");
    return subject;
}

QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

// The statements the store runs for a proposal that is free at once and the registration
// under it, with their values written in, as one transaction for psql.
QByteArray psqlRound(const QString& code)
{
    using namespace StoredNames;
    const Subject subject = subjectWithCode(code);
    QStringList values;
    for (int i = 0; i < subjectFieldCount; ++i)
        values << literal(subject.*subjectMembers[i]);
    const QString script =
        QStringLiteral(
            "BEGIN;\n"
            "SELECT %1 FROM %2 ORDER BY %3 DESC LIMIT 1;\n"
            "SELECT 1 FROM %2 WHERE lower(%2.%1) = lower(%4);\n"
            "WITH registered AS (INSERT INTO %2 (%5) VALUES (%6) RETURNING %1) "
            "INSERT INTO %7 (%1) SELECT %1 FROM registered;\n"
            "COMMIT;\n")
            .arg(quoted(StoredNames::code), quoted(subjects), quoted(QStringLiteral("Position")),
                 literal(code), quotedList(subjectFields), values.join(QStringLiteral(", ")),
                 quoted(answers));
    return script.toUtf8();
}

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, atoi(argv[1])) : 51;
    const int subjects = argc > 2 ? std::max(1000, atoi(argv[2])) : 100000;
    if (!BenchPsql::available())
        return 1;
    BenchServer server;
    if (!server.ready())
        return 1;
    BenchDatabase database(server, QStringLiteral("registration"));
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!database.fill(subjects)) {
        std::fprintf(stderr, "%s\n", qPrintable(database.error()));
        return 1;
    }
    std::printf("%d subjects stored in %.0f ms\n", subjects, msSince(fillTimer));

    BenchStore seat(database.uri());
    PostgresStore& store = seat.store;
    if (const QString fault = store.prepare(); !fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    // The next free code: the store proposes it, psql uses it as the store would have.
    int next = subjects + 1;
    std::vector<double> proposing, registering;
    // Each returns false (and says why) when its registration was not stored.
    const auto storeRound = [&] {
        QElapsedTimer part;
        part.start();
        const Stored<QString> proposal = store.proposeNextCode();
        proposing.push_back(msSince(part));
        part.start();
        if (proposal.failed() || proposal.value != QString::number(next)) {
            std::fprintf(stderr, "proposal %s, expected %d\n", qPrintable(proposal.value), next);
            return false;
        }
        if (store.registerSubject(subjectWithCode(proposal.value)).failed()) {
            std::fprintf(stderr, "registration %d was not stored\n", next);
            return false;
        }
        registering.push_back(msSince(part));
        ++next;
        return true;
    };
    const auto psqlRoundRun = [&] {
        return BenchPsql::run(database.uri(), {}, psqlRound(QString::number(next++)));
    };
    // Warm both sides: the connection of the store, psql's files in the page cache.
    for (int warm = 0; warm < 3; ++warm)
        if (!storeRound() || !psqlRoundRun())
            return 1;
    proposing.clear();
    registering.clear();

    std::vector<double> ours, psql, bare, psqlStatements;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!storeRound())
            return 1;
        ours.push_back(msSince(timer));

        timer.start();
        if (!psqlRoundRun())
            return 1;
        psql.push_back(msSince(timer));

        // psql's start-up alone: connect, read an empty script, end.
        timer.start();
        if (!BenchPsql::run(database.uri(), {}))
            return 1;
        bare.push_back(msSince(timer));
        psqlStatements.push_back(psql.back() - bare.back());
    }
    // One psql session running every round: what the statements cost it, start-up shared.
    QByteArray all;
    for (int round = 0; round < rounds; ++round)
        all += psqlRound(QString::number(next + round));
    QElapsedTimer sessionTimer;
    sessionTimer.start();
    if (!BenchPsql::run(database.uri(), {}, all))
        return 1;
    const double session = (msSince(sessionTimer) - median(bare)) / rounds;
    next += rounds;
    const QString stored = database.scalar(QStringLiteral("SELECT count(*) FROM %1 JOIN %2 USING (%3)")
                                                .arg(quoted(StoredNames::subjects),
                                                     quoted(StoredNames::answers),
                                                     quoted(StoredNames::code)));

    const double ourMs = median(ours);
    std::printf("next code + registration with %d stored, %d rounds interleaved (medians):\n",
                subjects, rounds);
    std::printf("  store                                %8.3f ms\n", ourMs);
    std::printf("    of which the proposal %.3f ms, the registration %.3f ms\n", median(proposing),
                median(registering));
    std::printf("  psql, a process per round            %8.3f ms   ratio %.2f (goal <= 2) %s\n",
                median(psql), ourMs / median(psql),
                ourMs <= 2 * median(psql) ? "MET" : "NOT MET");
    std::printf("  psql start-up alone                  %8.3f ms\n", median(bare));
    std::printf("  psql, start-up taken out (per round) %8.3f ms   ratio %.2f\n",
                median(psqlStatements), ourMs / median(psqlStatements));
    std::printf("  psql, one session for every round    %8.3f ms   ratio %.2f\n", session,
                ourMs / session);
    std::printf("subjects with both rows stored at the end: %s (expected %d)\n",
                qPrintable(stored), next - 1);
    return 0;
}
