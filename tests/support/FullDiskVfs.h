#pragma once

// A full disk for SQLite, in this process: while it is switched on, every write SQLite makes
// to a file fails as it does when the disk has no space left (SQLITE_FULL), and nothing of
// the write lands. The first use makes a file system wrapper SQLite's default, so it covers
// the connections opened from then on (reconnect the store after switching it on).
namespace FullDiskVfs {
void setFull(bool full);
} // namespace FullDiskVfs
