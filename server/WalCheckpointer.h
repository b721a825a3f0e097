#pragma once
// Checkpoints of an SQLite database in WAL mode on a thread and a connection of their own, so a
// commit never waits for the file system to flush. A checkpoint copies the log into the
// database and flushes both (two fsyncs); done inside a commit (SQLite's automatic checkpoint)
// it stalls the writer and with it every reply waiting for that commit.
//
// The log only starts again from its beginning when a transaction begins with everything in it
// copied, and a checkpoint running beside a busy writer never catches up: the writer always
// adds frames while it runs. So the log has a bound: once past it, the writer waits between two
// transactions for one checkpoint of what the last pass left (a few dozen frames, not the
// whole log), and its next transaction starts the log anew. The writer calls `committed` after
// each commit and `beforeTransaction` before each.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace vx::server {

class WalCheckpointer {
public:
    struct Options {
        // Frames (pages) of the log not yet copied that start a checkpoint. Small steps keep
        // each pass, and so the writer's wait at the bound, short: what a pass flushes is what
        // came in since the last one.
        int stepFrames = 50;
        // Frames of the log past which the writer waits for the log to be copied whole (64 MiB).
        // The wait is about two fsyncs of little data, whatever the bound: every reply that
        // comes due during it waits too, so the bound makes the waits rare (about two a second
        // at 100 000 events a second).
        int boundFrames = 16384;
    };

    // Takes `db`, a connection of its own to the database (with the writer's synchronous
    // setting: a checkpoint flushes as its connection says).
    WalCheckpointer(sqlite3* db, Options options);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // The writer committed; the log now holds `frames` frames.
    void committed(int frames);
    // Called by the writer outside a transaction: past the bound, waits for the log to be
    // copied whole.
    void beforeTransaction();

private:
    void run();

    const Options options_;
    sqlite3* db_ = nullptr;
    int databaseFile_ = -1;  // the database file, to flush after each partial pass

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable copied_;
    int logFrames_ = 0;      // in the log after the writer's last commit
    int copiedFrames_ = 0;   // of those, copied into the database by the last pass
    int waitAtFrames_;       // the writer waits once the log reaches this
    std::uint64_t restarts_ = 0;  // times the log started anew
    bool running_ = false;   // a pass is under way
    bool writerWaits_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vx::server
