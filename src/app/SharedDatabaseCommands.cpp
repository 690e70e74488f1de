/*
 * Runs the two terminal commands for the shared database without opening a window. fromArguments
 * takes the first argument that matches either option, and the argument after it as the
 * connection. run refuses a blank connection with exit code 2, then prepares the program folder
 * and holds its single-instance lock. It then either creates the server's tables or moves this
 * PC's store into the server. Every failure prints its text on standard error and returns 1, and
 * success prints on standard output and returns 0.
 */
#include "SharedDatabaseCommands.h"

#include "AppContext.h"
#include "DatabaseNames.h"
#include "PostgresStore.h"
#include "ProgramFolder.h"
#include "QtDesktopServices.h"
#include "SeatSettings.h"
#include "SharedDatabaseTexts.h"
#include "SingleInstance.h"
#include "Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace SharedDatabaseCommands {

namespace {

const char* const createOption = "--create-shared-database";
const char* const moveOption = "--move-to-shared-database";

// createTables reports a fault as non-empty text; the success message gets the server's location
// in its placeholder.
int create(PostgresStore& server, QTextStream& out, QTextStream& err)
{
    if (const QString fault = server.createTables(); !fault.isEmpty()) {
        err << fault << Qt::endl;
        return 1;
    }
    out << SharedDatabaseTexts::created().arg(server.location()) << Qt::endl;
    return 0;
}

int move(PostgresStore& server, const QString& folder, QTextStream& out, QTextStream& err)
{
    // The server must be set up already: its check creates nothing.
    if (const QString fault = server.prepare(); !fault.isEmpty()) {
        err << fault << Qt::endl;
        return 1;
    }
    QtDesktopServices services; // asked nothing: the files' store shows no window
    // The context is built on the locked program folder, and its store is where the move reads
    // from.
    AppContext context(services, folder);
    Store& files = context.store();
    // The local store must be prepared before moveFrom reads it; a fault here stops the command
    // with nothing sent.
    if (const QString fault = files.prepare(); !fault.isEmpty()) {
        err << fault << Qt::endl;
        return 1;
    }
    const PostgresStore::Moved moved = server.moveFrom(files);
    if (!moved.fault.isEmpty()) {
        err << moved.fault << Qt::endl;
        return 1;
    }
    out << SharedDatabaseTexts::moved().arg(moved.subjects).arg(server.location()) << Qt::endl;
    return 0;
}

} // namespace

// Example: "Korvelind --move-to-shared-database URI" gives Kind::Move with connection "URI". When
// the option is the last argument, the connection stays empty and run answers with the usage text.
std::optional<Command> fromArguments(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument != createOption && argument != moveOption)
            continue;
        Command command;
        command.kind = argument == createOption ? Command::Kind::Create : Command::Kind::Move;
        if (i + 1 < argc)
            command.connection = QString::fromLocal8Bit(argv[i + 1]);
        return command;
    }
    return std::nullopt;
}

int run(const Command& command, int argc, char* argv[], const QString& executableFolder)
{
    QCoreApplication::setApplicationName(QStringLiteral("Korvelind"));
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Blank or whitespace-only connections count as missing; exit code 2 sets this apart from the
    // failures below, which return 1.
    if (command.connection.trimmed().isEmpty()) {
        err << SharedDatabaseTexts::usage() << Qt::endl;
        return 2;
    }
    // The program folder is held as a running program holds it: no copy writes its files
    // while they are read, and the command waits for none.
    const ProgramFolder::Prepared place =
        ProgramFolder::prepare(executableFolder, DatabaseNames::all());
    if (!place.fault.isEmpty()) {
        err << place.fault << Qt::endl;
        return 1;
    }
    SingleInstance lock(place.folder);
    // A false answer means another copy holds the folder; the command reports it and ends instead
    // of waiting.
    if (!lock.acquire()) {
        err << SharedDatabaseTexts::programRunning().arg(QDir::toNativeSeparators(place.folder))
            << Qt::endl;
        return 1;
    }
    SeatSettings seat;
    PostgresStore server(command.connection, seat);
    if (command.kind == Command::Kind::Create)
        return create(server, out, err);
    return move(server, place.folder, out, err);
}

} // namespace SharedDatabaseCommands
