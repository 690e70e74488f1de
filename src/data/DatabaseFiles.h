#pragma once

#include <QString>

class AppContext;

// The three database files of the program folder: created with their tables and shipped
// contents when missing, checked when present. A file that exists but is not a usable
// database is never touched.
namespace DatabaseFiles {

// Creates what is missing and checks what exists. Returns an empty text when all three are
// usable, else a message for the user naming the file and the fault.
QString prepare(const AppContext& context);

// Creates one main database file with its four tables and the shipped rows.
bool createMainDatabase(const QString& path, QString* error = nullptr);
bool createSettingsDatabase(const QString& path, QString* error = nullptr);
bool createLogoDatabase(const QString& path, QString* error = nullptr);

// Empty when the file is an SQLite database that passes a quick check and holds the tables
// of a main database; else why not. Opens the file read-only and leaves no connection open.
QString checkMainDatabase(const QString& path);

} // namespace DatabaseFiles
