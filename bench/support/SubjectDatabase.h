#pragma once

#include <QStringList>

class AppContext;

// Benchmark data: a program folder's databases with many registered, scored subjects.
namespace SubjectDatabase {

extern const QStringList firstNames;
extern const QStringList lastNames;

// Creates the folder's databases and stores `count` subjects (IDE and Answer rows), scored,
// with names, ages and groups A to G spread over the table. False when it cannot.
bool fill(const AppContext& context, int count);

} // namespace SubjectDatabase
