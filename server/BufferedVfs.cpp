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

// --- Calls passed on to the default VFS's file: `Flushed` first writes what is gathered, so that
// the call sees the file with it; `Passed` goes straight on (locks of the shared memory, sizes).

template <auto method>
struct Flushed {
    template <typename... Args>
    static int call(sqlite3_file* file, Args... args) {
        if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
        return (realOf(file)->pMethods->*method)(realOf(file), args...);
    }
};

template <auto method>
struct Passed {
    template <typename... Args>
    static auto call(sqlite3_file* file, Args... args) {
        return (realOf(file)->pMethods->*method)(realOf(file), args...);
    }
};

int fileClose(sqlite3_file* file) {
    return closeGathered(realOf(file), fileOf(file)->gathered);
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

// Version 1: a log has no shared memory and is never mapped.
sqlite3_io_methods makeLogMethods() {
    sqlite3_io_methods methods{};
    methods.iVersion = 1;
    methods.xClose = fileClose;
    methods.xRead = Flushed<&sqlite3_io_methods::xRead>::call;
    methods.xWrite = logWrite;
    methods.xTruncate = Flushed<&sqlite3_io_methods::xTruncate>::call;
    methods.xSync = Flushed<&sqlite3_io_methods::xSync>::call;
    methods.xFileSize = Flushed<&sqlite3_io_methods::xFileSize>::call;
    methods.xLock = Flushed<&sqlite3_io_methods::xLock>::call;
    methods.xUnlock = Flushed<&sqlite3_io_methods::xUnlock>::call;
    methods.xCheckReservedLock = Passed<&sqlite3_io_methods::xCheckReservedLock>::call;
    methods.xFileControl = Flushed<&sqlite3_io_methods::xFileControl>::call;
    methods.xSectorSize = Passed<&sqlite3_io_methods::xSectorSize>::call;
    methods.xDeviceCharacteristics = Passed<&sqlite3_io_methods::xDeviceCharacteristics>::call;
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

// Version 3, as the default VFS's: shared memory for the log's index, and mapped reads.
sqlite3_io_methods makeDatabaseMethods() {
    sqlite3_io_methods methods = makeLogMethods();
    methods.iVersion = 3;
    methods.xWrite = databaseWrite;
    methods.xFileControl = databaseFileControl;
    methods.xShmMap = Passed<&sqlite3_io_methods::xShmMap>::call;
    methods.xShmLock = Passed<&sqlite3_io_methods::xShmLock>::call;
    methods.xShmBarrier = Passed<&sqlite3_io_methods::xShmBarrier>::call;
    methods.xShmUnmap = Passed<&sqlite3_io_methods::xShmUnmap>::call;
    methods.xFetch = Flushed<&sqlite3_io_methods::xFetch>::call;
    methods.xUnfetch = Passed<&sqlite3_io_methods::xUnfetch>::call;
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
