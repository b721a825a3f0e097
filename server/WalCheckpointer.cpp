#include "server/WalCheckpointer.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace vx::server {

WalCheckpointer::WalCheckpointer(sqlite3* db, Options options)
    : options_(options), db_(db), waitAtFrames_(options.boundFrames) {
    // Flushing needs no write access; without the descriptor the whole pass flushes it all.
    if (const char* file = sqlite3_db_filename(db_, "main"); file && *file) {
        databaseFile_ = ::open(file, O_RDONLY | O_CLOEXEC);
    }
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    copied_.notify_all();
    thread_.join();
    sqlite3_close(db_);
    if (databaseFile_ >= 0) ::close(databaseFile_);
}

void WalCheckpointer::committed(int frames) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (frames < logFrames_) {
            // The log started anew: nothing in it is copied yet.
            ++restarts_;
            copiedFrames_ = 0;
            waitAtFrames_ = options_.boundFrames;
        }
        logFrames_ = frames;
        // A pass under way looks again when it ends.
        wake = !running_ && logFrames_ - copiedFrames_ >= options_.stepFrames;
    }
    if (wake) wake_.notify_one();
}

void WalCheckpointer::beforeTransaction() {
    std::unique_lock lock(mutex_);
    if (logFrames_ < waitAtFrames_) return;
    // While a pass runs the writer goes on unless far past the bound: right after the pass, the
    // one to wait for copies only what came in during it.
    if (running_ && logFrames_ < waitAtFrames_ + options_.boundFrames) return;
    writerWaits_ = true;
    wake_.notify_one();
    copied_.wait(lock, [&] { return !writerWaits_ || stopping_; });
    // Copied whole, the next commit starts the log anew (and resets this). A reader's snapshot
    // can keep part of the log; waiting again before it has grown by another bound gains nothing.
    waitAtFrames_ = logFrames_ + options_.boundFrames;
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || writerWaits_ || logFrames_ - copiedFrames_ >= options_.stepFrames; });
        if (stopping_) return;
        const bool whole = writerWaits_;
        const int frames = logFrames_;
        const std::uint64_t restarts = restarts_;
        running_ = true;
        lock.unlock();
        int logged = 0;
        int copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        if (rc != SQLITE_OK) {
            // Busy is the writer restarting the log at that moment: nothing failed, the next
            // pass copies what this one would have.
            if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
                std::fprintf(stderr, "vorlane-server: event store: checkpoint failed: %s\n", sqlite3_errmsg(db_));
            // Tried again once the log has grown by another step, not at once.
            copied = frames;
        } else if (!whole && databaseFile_ >= 0) {
            // SQLite flushes the database only in a pass that copies the log whole, the one the
            // writer waits for: flushed here, that pass has only its own few pages to flush.
            ::fdatasync(databaseFile_);
        }
        lock.lock();
        running_ = false;
        // A count from before the log started anew says nothing about the new one.
        if (restarts == restarts_) copiedFrames_ = copied;
        if (whole) {
            writerWaits_ = false;
            copied_.notify_all();
        }
    }
}

}  // namespace vx::server
