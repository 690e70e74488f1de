#pragma once

#include <QString>

#include <optional>

// Setting up a shared database from a terminal, before and without any window:
//   Korvelind --create-shared-database URI   makes the tables, indexes and shipped wordings
//                                            where they are missing (again: changes nothing)
//   Korvelind --move-to-shared-database URI  copies this PC's subjects, answers, scores,
//                                            settings, wordings and logo into the server, in
//                                            one transaction, refusing codes it already holds
// Both take the program folder's lock like the program itself (no copy may write the files
// meanwhile), print what was done or why not, and end with 0 or not.
namespace SharedDatabaseCommands {

struct Command
{
    enum class Kind { Create, Move };
    Kind kind = Kind::Create;
    QString connection; // empty when the URI was not given
};

// The command the arguments ask for; none when they name no shared-database command.
std::optional<Command> fromArguments(int argc, char* argv[]);

// Runs the command with the program folder of the executables' folder; returns the exit code.
int run(const Command& command, int argc, char* argv[], const QString& executableFolder);

} // namespace SharedDatabaseCommands
