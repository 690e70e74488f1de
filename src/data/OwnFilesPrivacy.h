#pragma once

#include <QStringList>

class AppContext;

// The program's own files, made readable by others by an earlier version, kept to their owner
// at start: the three databases with whatever journals SQLite keeps beside them, the folder of
// the main database and, when the program works in a per-user data folder, that folder.
namespace OwnFilesPrivacy {
// Returns the paths whose mode was changed; a file another user owns is left as it is.
QStringList tightenAtStart(const AppContext& context, bool perUserFolder);
} // namespace OwnFilesPrivacy
