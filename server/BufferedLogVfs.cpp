#include "server/BufferedLogVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <utility>

namespace vx::server {
namespace {

constexpr const char* kName = "vx-buffered-log";
constexpr int kFrameHeaderBytes = 24;
// A transaction's frames gathered up to this; a larger one is written in parts of this size.
// (The default VFS writes less than 128 KiB per call.)
constexpr int kBufferBytes = 64 * 1024;

// A log file: the default VFS's file lies right after it, in the memory SQLite gave for both.
struct LogFile {
    sqlite3_file base;
    sqlite3_file* real;
    char* buffer;                  // kBufferBytes, made at the first write
    int gathered;                  // bytes in buffer
    sqlite3_int64 gatheredAt;      // the file offset of buffer[0]
    bool commitHeaderWritten;      // the last write was the header of a commit frame
};

// SQLite's own VFS, found once: every call of this one goes on to it.
sqlite3_vfs* defaultVfs() {
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

LogFile* logOf(sqlite3_file* file) {
    return reinterpret_cast<LogFile*>(file);
}

const sqlite3_io_methods* realMethods(LogFile* log) {
    return log->real->pMethods;
}

int writeGathered(LogFile* log) {
    if (log->gathered == 0) return SQLITE_OK;
    const int size = std::exchange(log->gathered, 0);
    // On failure the frames are dropped: SQLite fails the commit and writes them again, if at all,
    // in a later transaction.
    return realMethods(log)->xWrite(log->real, log->buffer, size, log->gatheredAt);
}

// A frame header holds, at bytes 4..7, the database size in pages for a commit frame, else 0.
bool isCommitHeader(const void* data, int size) {
    if (size != kFrameHeaderBytes) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int logWrite(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
    LogFile* log = logOf(file);
    const bool follows = log->gathered > 0 && offset == log->gatheredAt + log->gathered;
    if (log->gathered > 0 && (!follows || log->gathered + size > kBufferBytes)) {
        if (const int rc = writeGathered(log); rc != SQLITE_OK) return rc;
    }
    if (size > kBufferBytes) return realMethods(log)->xWrite(log->real, data, size, offset);
    if (!log->buffer) {
        log->buffer = static_cast<char*>(sqlite3_malloc(kBufferBytes));
        if (!log->buffer) return realMethods(log)->xWrite(log->real, data, size, offset);
    }
    if (log->gathered == 0) log->gatheredAt = offset;
    std::memcpy(log->buffer + log->gathered, data, static_cast<std::size_t>(size));
    log->gathered += size;
    // The page after a commit frame's header ends the transaction's frames.
    const bool endsCommit = log->commitHeaderWritten && size != kFrameHeaderBytes;
    log->commitHeaderWritten = isCommitHeader(data, size);
    return endsCommit ? writeGathered(log) : SQLITE_OK;
}

// Everything but writes sees the file with the gathered frames in it.
int logRead(sqlite3_file* file, void* data, int size, sqlite3_int64 offset) {
    LogFile* log = logOf(file);
    if (const int rc = writeGathered(log); rc != SQLITE_OK) return rc;
    return realMethods(log)->xRead(log->real, data, size, offset);
}

int logTruncate(sqlite3_file* file, sqlite3_int64 size) {
    LogFile* log = logOf(file);
    if (const int rc = writeGathered(log); rc != SQLITE_OK) return rc;
    return realMethods(log)->xTruncate(log->real, size);
}

int logSync(sqlite3_file* file, int flags) {
    LogFile* log = logOf(file);
    if (const int rc = writeGathered(log); rc != SQLITE_OK) return rc;
    return realMethods(log)->xSync(log->real, flags);
}

int logFileSize(sqlite3_file* file, sqlite3_int64* size) {
    LogFile* log = logOf(file);
    if (const int rc = writeGathered(log); rc != SQLITE_OK) return rc;
    return realMethods(log)->xFileSize(log->real, size);
}

int logClose(sqlite3_file* file) {
    LogFile* log = logOf(file);
    const int written = writeGathered(log);
    sqlite3_free(log->buffer);
    log->buffer = nullptr;
    const int closed = realMethods(log)->xClose(log->real);
    return written != SQLITE_OK ? written : closed;
}

int logLock(sqlite3_file* file, int level) {
    return realMethods(logOf(file))->xLock(logOf(file)->real, level);
}

int logUnlock(sqlite3_file* file, int level) {
    return realMethods(logOf(file))->xUnlock(logOf(file)->real, level);
}

int logCheckReservedLock(sqlite3_file* file, int* reserved) {
    return realMethods(logOf(file))->xCheckReservedLock(logOf(file)->real, reserved);
}

int logFileControl(sqlite3_file* file, int op, void* arg) {
    LogFile* log = logOf(file);
    if (const int rc = writeGathered(log); rc != SQLITE_OK) return rc;
    return realMethods(log)->xFileControl(log->real, op, arg);
}

int logSectorSize(sqlite3_file* file) {
    return realMethods(logOf(file))->xSectorSize(logOf(file)->real);
}

int logDeviceCharacteristics(sqlite3_file* file) {
    return realMethods(logOf(file))->xDeviceCharacteristics(logOf(file)->real);
}

// Version 1: a log has no shared memory and is never mapped.
sqlite3_io_methods makeLogMethods() {
    sqlite3_io_methods methods{};
    methods.iVersion = 1;
    methods.xClose = logClose;
    methods.xRead = logRead;
    methods.xWrite = logWrite;
    methods.xTruncate = logTruncate;
    methods.xSync = logSync;
    methods.xFileSize = logFileSize;
    methods.xLock = logLock;
    methods.xUnlock = logUnlock;
    methods.xCheckReservedLock = logCheckReservedLock;
    methods.xFileControl = logFileControl;
    methods.xSectorSize = logSectorSize;
    methods.xDeviceCharacteristics = logDeviceCharacteristics;
    return methods;
}

const sqlite3_io_methods kLogMethods = makeLogMethods();

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* real = defaultVfs();
    // Any other file is the default VFS's own, in the memory given for it.
    if ((flags & SQLITE_OPEN_WAL) == 0) return real->xOpen(real, name, file, flags, outFlags);
    LogFile* log = logOf(file);
    log->base.pMethods = nullptr;
    log->real = reinterpret_cast<sqlite3_file*>(log + 1);
    log->buffer = nullptr;
    log->gathered = 0;
    log->gatheredAt = 0;
    log->commitHeaderWritten = false;
    const int rc = real->xOpen(real, name, log->real, flags, outFlags);
    if (rc == SQLITE_OK) {
        log->base.pMethods = &kLogMethods;
    } else if (log->real->pMethods) {
        log->real->pMethods->xClose(log->real);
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
    vfs.szOsFile = static_cast<int>(sizeof(LogFile)) + real->szOsFile;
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

const char* bufferedLogVfs() {
    static sqlite3_vfs vfs = makeVfs();
    static std::once_flag registered;
    std::call_once(registered, [] { sqlite3_vfs_register(&vfs, 0); });
    return kName;
}

}  // namespace vx::server
