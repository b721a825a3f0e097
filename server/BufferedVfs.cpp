#include "server/BufferedVfs.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace vx::server {
namespace {

constexpr const char* kName = "vx-buffered";
constexpr int kFrameHeaderBytes = 24;
// Writes gathered up to this; a larger one is written in parts of this size. (The default VFS
// writes less than 128 KiB per call.)
constexpr int kBufferBytes = 64 * 1024;
// Free space a checkpoint leaves the file system beyond the whole log before its pages are
// gathered: what the file system itself needs to place them.
constexpr std::uintmax_t kRoomBeyondLog = 16u << 20;

// SQLite's own VFS, found once: every call of this one goes on to it.
sqlite3_vfs* defaultVfs() {
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

// Writes that follow one another in a file, held until they are written with one call.
struct Gathered {
    char* buffer;              // kBufferBytes, made at the first write
    int size;                  // bytes in buffer
    sqlite3_int64 at;          // the file offset of buffer[0]
};

// Writes what is gathered to `real`. On failure it is dropped: SQLite fails the call that
// asked for it (a commit, a checkpoint) and writes it again, if at all, later.
int writeGathered(sqlite3_file* real, Gathered& gathered) {
    if (gathered.size == 0) return SQLITE_OK;
    const int size = std::exchange(gathered.size, 0);
    return real->pMethods->xWrite(real, gathered.buffer, size, gathered.at);
}

// Adds a write, first writing what it does not follow or does not fit beside.
int gather(sqlite3_file* real, Gathered& gathered, const void* data, int size, sqlite3_int64 offset) {
    const bool follows = gathered.size > 0 && offset == gathered.at + gathered.size;
    if (gathered.size > 0 && (!follows || gathered.size + size > kBufferBytes)) {
        if (const int rc = writeGathered(real, gathered); rc != SQLITE_OK) return rc;
    }
    if (size > kBufferBytes) return real->pMethods->xWrite(real, data, size, offset);
    if (!gathered.buffer) {
        gathered.buffer = static_cast<char*>(sqlite3_malloc(kBufferBytes));
        if (!gathered.buffer) return real->pMethods->xWrite(real, data, size, offset);
    }
    if (gathered.size == 0) gathered.at = offset;
    std::memcpy(gathered.buffer + gathered.size, data, static_cast<std::size_t>(size));
    gathered.size += size;
    return SQLITE_OK;
}

int closeGathered(sqlite3_file* real, Gathered& gathered) {
    const int written = writeGathered(real, gathered);
    sqlite3_free(gathered.buffer);
    gathered.buffer = nullptr;
    const int closed = real->pMethods->xClose(real);
    return written != SQLITE_OK ? written : closed;
}

// Both kinds of file: the default VFS's file lies right after this, in the memory SQLite gave
// for both.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    Gathered gathered;
    // A log: the last write was the header of a commit frame.
    bool commitHeaderWritten;
    // A database: its path, and whether the checkpoint under way has its pages gathered.
    const char* path;
    bool gatheringCheckpoint;
};

File* fileOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

sqlite3_file* realOf(sqlite3_file* file) {
    return fileOf(file)->real;
}

int flushed(sqlite3_file* file) {
    return writeGathered(realOf(file), fileOf(file)->gathered);
}

// --- Calls that both kinds of file make the same way: everything but a write sees the file with
// what is gathered in it.

int fileRead(sqlite3_file* file, void* data, int size, sqlite3_int64 offset) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xRead(realOf(file), data, size, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int fileSync(sqlite3_file* file, int flags) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int fileClose(sqlite3_file* file) {
    return closeGathered(realOf(file), fileOf(file)->gathered);
}

int fileLock(sqlite3_file* file, int level) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

int fileUnlock(sqlite3_file* file, int level) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int fileCheckReservedLock(sqlite3_file* file, int* reserved) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}

int fileSectorSize(sqlite3_file* file) {
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int fileDeviceCharacteristics(sqlite3_file* file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// --- A log.

// A frame header holds, at bytes 4..7, the database size in pages for a commit frame, else 0.
bool isCommitHeader(const void* data, int size) {
    if (size != kFrameHeaderBytes) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int logWrite(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
    File* log = fileOf(file);
    if (const int rc = gather(log->real, log->gathered, data, size, offset); rc != SQLITE_OK) return rc;
    // The page after a commit frame's header ends the transaction's frames.
    const bool endsCommit = log->commitHeaderWritten && size != kFrameHeaderBytes;
    log->commitHeaderWritten = isCommitHeader(data, size);
    return endsCommit ? flushed(file) : SQLITE_OK;
}

int logFileControl(sqlite3_file* file, int op, void* arg) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}

// Version 1: a log has no shared memory and is never mapped.
sqlite3_io_methods makeLogMethods() {
    sqlite3_io_methods methods{};
    methods.iVersion = 1;
    methods.xClose = fileClose;
    methods.xRead = fileRead;
    methods.xWrite = logWrite;
    methods.xTruncate = fileTruncate;
    methods.xSync = fileSync;
    methods.xFileSize = fileSize;
    methods.xLock = fileLock;
    methods.xUnlock = fileUnlock;
    methods.xCheckReservedLock = fileCheckReservedLock;
    methods.xFileControl = logFileControl;
    methods.xSectorSize = fileSectorSize;
    methods.xDeviceCharacteristics = fileDeviceCharacteristics;
    return methods;
}

const sqlite3_io_methods kLogMethods = makeLogMethods();

// --- A database file. SQLite's checkpoint copies pages between two file controls,
// SQLITE_FCNTL_CKPT_START and SQLITE_FCNTL_CKPT_DONE, with no other call on the file in
// between, and counts them as copied (in the log's index, where other connections read it) right
// after the second, whose result it does not look at.

// Room for every page of the log, and more: a write into the page cache then fails only if the
// file system itself fails.
bool roomForLog(const char* path) {
    struct statvfs fileSystem {};
    if (!path || ::statvfs(path, &fileSystem) != 0) return false;
    struct stat log {};
    const std::string logPath = std::string(path) + "-wal";
    if (::stat(logPath.c_str(), &log) != 0) return false;
    const std::uintmax_t room = std::uintmax_t{fileSystem.f_bavail} * fileSystem.f_frsize;
    return room > static_cast<std::uintmax_t>(log.st_size) + kRoomBeyondLog;
}

int databaseWrite(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
    File* db = fileOf(file);
    if (!db->gatheringCheckpoint) return db->real->pMethods->xWrite(db->real, data, size, offset);
    return gather(db->real, db->gathered, data, size, offset);
}

// The checkpoint counts its pages as copied once this returns, whatever it returns: a database
// left behind what the log's index says it holds would hand stale pages to every reader, and
// the next write would build on them. The log still holds every page, and the index is rebuilt
// from it at the next start, so the process stops instead.
void endCheckpoint(sqlite3_file* file) {
    File* db = fileOf(file);
    db->gatheringCheckpoint = false;
    if (const int rc = flushed(file); rc != SQLITE_OK) {
        std::fprintf(stderr, "vorlane-server: event store: writing checkpointed pages to %s failed (%s); stopping\n",
                     db->path ? db->path : "the database", sqlite3_errstr(rc));
        std::abort();
    }
}

int databaseFileControl(sqlite3_file* file, int op, void* arg) {
    File* db = fileOf(file);
    if (op == SQLITE_FCNTL_CKPT_DONE) {
        endCheckpoint(file);
    } else if (const int rc = flushed(file); rc != SQLITE_OK) {
        return rc;
    }
    if (op == SQLITE_FCNTL_CKPT_START) db->gatheringCheckpoint = roomForLog(db->path);
    return db->real->pMethods->xFileControl(db->real, op, arg);
}

int databaseShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, memory);
}

int databaseShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}

void databaseShmBarrier(sqlite3_file* file) {
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int databaseShmUnmap(sqlite3_file* file, int deleteFlag) {
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

int databaseFetch(sqlite3_file* file, sqlite3_int64 offset, int size, void** pages) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return realOf(file)->pMethods->xFetch(realOf(file), offset, size, pages);
}

int databaseUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, pages);
}

// Version 3, as the default VFS's: shared memory for the log's index, and mapped reads.
sqlite3_io_methods makeDatabaseMethods() {
    sqlite3_io_methods methods = makeLogMethods();
    methods.iVersion = 3;
    methods.xWrite = databaseWrite;
    methods.xFileControl = databaseFileControl;
    methods.xShmMap = databaseShmMap;
    methods.xShmLock = databaseShmLock;
    methods.xShmBarrier = databaseShmBarrier;
    methods.xShmUnmap = databaseShmUnmap;
    methods.xFetch = databaseFetch;
    methods.xUnfetch = databaseUnfetch;
    return methods;
}

const sqlite3_io_methods kDatabaseMethods = makeDatabaseMethods();

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* real = defaultVfs();
    const bool log = (flags & SQLITE_OPEN_WAL) != 0;
    const bool database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // Any other file is the default VFS's own, in the memory given for it.
    if (!log && !database) return real->xOpen(real, name, file, flags, outFlags);
    File* opened = fileOf(file);
    opened->base.pMethods = nullptr;
    opened->real = reinterpret_cast<sqlite3_file*>(opened + 1);
    opened->gathered = Gathered{};
    opened->commitHeaderWritten = false;
    opened->path = name;  // SQLite keeps the name until the file is closed
    opened->gatheringCheckpoint = false;
    const int rc = real->xOpen(real, name, opened->real, flags, outFlags);
    if (rc == SQLITE_OK) {
        opened->base.pMethods = log ? &kLogMethods : &kDatabaseMethods;
    } else if (opened->real->pMethods) {
        opened->real->pMethods->xClose(opened->real);
    }
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return defaultVfs()->xDelete(defaultVfs(), name, syncDir);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return defaultVfs()->xAccess(defaultVfs(), name, flags, result);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return defaultVfs()->xFullPathname(defaultVfs(), name, size, out);
}

int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return defaultVfs()->xRandomness(defaultVfs(), size, out);
}

int vfsSleep(sqlite3_vfs*, int microseconds) {
    return defaultVfs()->xSleep(defaultVfs(), microseconds);
}

int vfsCurrentTime(sqlite3_vfs*, double* now) {
    return defaultVfs()->xCurrentTime(defaultVfs(), now);
}

int vfsLastError(sqlite3_vfs*, int size, char* out) {
    return defaultVfs()->xGetLastError(defaultVfs(), size, out);
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return defaultVfs()->xCurrentTimeInt64(defaultVfs(), now);
}

sqlite3_vfs makeVfs() {
    sqlite3_vfs* real = defaultVfs();
    sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    return vfs;
}

}  // namespace

const char* bufferedVfs() {
    static sqlite3_vfs vfs = makeVfs();
    static std::once_flag registered;
    std::call_once(registered, [] { sqlite3_vfs_register(&vfs, 0); });
    return kName;
}

}  // namespace vx::server
