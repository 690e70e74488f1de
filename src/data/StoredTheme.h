#pragma once

#include <QString>

class Store;

// The clinic's theme as the program hands it from the store to the skin: a number 1..11,
// or 0 for the plain look.
namespace StoredTheme {

// The theme a stored theme text selects: its leading number when that is exactly one of the
// whole numbers 1..11, else 0 ("3" -> 3, "4abc" -> 4, "2.5", "12", "" -> 0).
int fromText(const QString& text);

// The stored theme for a window that dresses itself as it loads: 0 (the plain look) when the
// settings cannot be read, since a window opens whatever its skin.
int read(Store& store);

} // namespace StoredTheme
