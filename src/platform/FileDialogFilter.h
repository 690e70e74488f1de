#pragma once

#include <QString>

namespace FileDialogFilter {

// Turns a filter written as "description|pattern[;pattern]|description|pattern..." (the form
// the windows hand over) into Qt's "description (pattern pattern);;..." form, keeping the
// descriptions as they are. A filter without "|" is taken to be in Qt's form already.
QString toQt(const QString& filter);

} // namespace FileDialogFilter
