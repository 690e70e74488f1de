#pragma once

#include <QString>

// Files that hold subject data belong to the user who made them alone: other accounts of a
// shared PC may neither read nor change them.
namespace OwnerOnly {

// Sets the process's creation mode so that every file and folder it makes from now on (and
// every program it starts) gives group and others no rights. Called first in each program,
// before any file is made: a mode changed after the data is written would leave a window.
void restrictCreation();

// Takes group and others' rights off an existing file or folder this process's user owns;
// one another user owns is left as it is. True when the mode was changed.
bool tighten(const QString& path);

} // namespace OwnerOnly
