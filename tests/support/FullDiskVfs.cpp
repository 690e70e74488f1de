/*
 * Wraps SQLite's default virtual file system so a test can make writes fail with SQLITE_FULL on
 * demand. `setFull` installs the wrapper once as the new default and then flips a shared flag.
 * Each wrapped file keeps the real file's state right behind its own header in the same
 * allocation. Every file method forwards to the real file's methods except `xWrite`, which returns
 * SQLITE_FULL without writing while the flag is set. The other VFS calls forward to the default
 * VFS found at install time.
 */
#include "FullDiskVfs.h"

#include <sqlite3.h>

#include <atomic>

namespace FullDiskVfs {

namespace {

// Read on every write of every connection; as an atomic it can be switched without a lock shared
// with the writers.
std::atomic<bool> diskFull{false};
// The default VFS captured at install time; being non-null also marks the wrapper as installed.
sqlite3_vfs* realVfs = nullptr;

// A file of the wrapper: the real file follows it in the same allocation.
struct File
{
    // Must stay first: SQLite hands out a pointer to this header, and `real()` casts that pointer
    // back to `File`.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

int fileClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // The real file is never touched, so nothing of the write lands.
    if (diskFull)
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); }
int fileUnlock(sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); }
int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Version 2: no memory-mapped reads, which would go around xRead.
const sqlite3_io_methods fileMethods = {
    2,           fileClose,    fileRead,    fileWrite,     fileTruncate,
    fileSync,    fileSize,     fileLock,    fileUnlock,    fileCheckReservedLock,
    fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock,
    fileShmBarrier, fileShmUnmap, nullptr, nullptr};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // SQLite allocates `szOsFile` bytes here, and `installOnce` sized that as `File` plus the real
    // file, so `wrapper + 1` is room for the real VFS to build its file.
    auto* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    const int result = realVfs->xOpen(realVfs, name, wrapper->real, flags, outFlags);
    // A file the real system did not open has no methods, and neither has the wrapper.
    wrapper->base.pMethods = wrapper->real->pMethods ? &fileMethods : nullptr;
    return result;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return realVfs->xDelete(realVfs, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out)
{
    return realVfs->xRandomness(realVfs, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out)
{
    // `xGetLastError` may be absent in the real VFS; 0 then reports no error text.
    return realVfs->xGetLastError ? realVfs->xGetLastError(realVfs, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return realVfs->xCurrentTimeInt64(realVfs, out);
}

// Static storage, because SQLite keeps this pointer after registration.
sqlite3_vfs wrapperVfs;

void installOnce()
{
    if (realVfs)
        return;
    // A null name asks for the current default VFS.
    realVfs = sqlite3_vfs_find(nullptr);
    // Zeroing first leaves every member not set below null, including the version-3 system-call
    // hooks.
    wrapperVfs = sqlite3_vfs{};
    wrapperVfs.iVersion = 2;
    // One allocation holds both headers, so the real VFS's size is added to the wrapper's.
    wrapperVfs.szOsFile = int(sizeof(File)) + realVfs->szOsFile;
    wrapperVfs.mxPathname = realVfs->mxPathname;
    wrapperVfs.zName = "korvelind-full-disk";
    wrapperVfs.xOpen = vfsOpen;
    wrapperVfs.xDelete = vfsDelete;
    wrapperVfs.xAccess = vfsAccess;
    wrapperVfs.xFullPathname = vfsFullPathname;
    wrapperVfs.xDlOpen = vfsDlOpen;
    wrapperVfs.xDlError = vfsDlError;
    wrapperVfs.xDlSym = vfsDlSym;
    wrapperVfs.xDlClose = vfsDlClose;
    wrapperVfs.xRandomness = vfsRandomness;
    wrapperVfs.xSleep = vfsSleep;
    wrapperVfs.xCurrentTime = vfsCurrentTime;
    wrapperVfs.xGetLastError = vfsGetLastError;
    wrapperVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The second argument makes the wrapper the default, so only connections opened afterwards use
    // it; connections already open keep their old VFS.
    sqlite3_vfs_register(&wrapperVfs, 1);
}

} // namespace

// Installs before setting the flag. Turning it off leaves the wrapper installed, and it then
// forwards every write.
void setFull(bool full)
{
    installOnce();
    diskFull = full;
}

} // namespace FullDiskVfs
