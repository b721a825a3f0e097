#pragma once
// The event store on SQLite: WAL mode, a bounded queue, and group commit: whatever queued while
// the previous transaction was being written becomes the next transaction, so each event waits
// at most about two commits and a busy server still writes few, large transactions. No thread
// of its own stands between the event loops and their commits: the loop whose round of reads
// queued events, finding no transaction under way, writes everything queued (every loop's) on
// its own thread; a loop that finds one under way leaves its events for the next, which it
// or another loop starts as soon as that one ends. So a commit costs no wake-up of another
// thread and no core of its own. Events appended otherwise (`append`, `flush`) are written by
// the store's thread, which sleeps while the loops write. A transaction's rows go in by
// multi-row inserts of a few sizes, each prepared once, so a write binds parameters and runs
// few statements. Queued events keep their text in one buffer that the write takes whole, so it
// frees nothing per event. Checkpoints run on a thread of their own (`WalCheckpointer`), so a
// commit never waits for the disk to flush. Readers use their own connection, which WAL lets
// run beside the writes.
#include "server/EventStore.h"
#include "server/WalCheckpointer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::server {

class SqliteEventStore final : public EventStore {
public:
    struct Options {
        // Events queued or being written, in bytes of their text: past it `append` refuses.
        std::size_t queueBytes = 16 * 1024 * 1024;
        // false: a commit is durable once written to the log (it survives the process being
        // killed); true: also flushed to the disk (it survives a power cut), at a cost per commit.
        bool syncEveryCommit = false;
        WalCheckpointer::Options checkpoints;
    };

    // Opens or creates the database; throws std::runtime_error with SQLite's message.
    explicit SqliteEventStore(const std::filesystem::path& file) : SqliteEventStore(file, Options{}) {}
    SqliteEventStore(const std::filesystem::path& file, Options options);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    bool append(Event event, Committed committed = {}) override;
    bool appendHeld(Event event, Committed committed) override;
    bool writeHeld() override;
    bool flush() override;
    std::vector<Event> events(std::string_view endpoint) override;
    std::int64_t count() override;

private:
    // An event as its columns hold it: valid UTF-8, the fields as JSON.
    struct Row {
        std::int64_t timeMs = 0;
        std::string endpoint;
        std::string query;
        std::string appId;
        std::string fields;
    };
    // A queued event: its texts lie one after another in its batch's `text` from `begin`.
    struct Queued {
        std::int64_t timeMs = 0;
        std::size_t begin = 0;
        std::size_t lengths[4] = {};  // endpoint, query, app id, fields
        Committed committed;
        std::size_t bytes = 0;
    };
    struct Batch {
        std::string text;
        std::vector<Queued> events;
    };

    static Row rowOf(Event&& event);

    // SQLite's commit hook: notes the frames in the log.
    static int onCommitted(void* logFrames, sqlite3* db, const char* name, int frames);
    void prepareStatements();
    void finalizeStatements();
    // Wakes the store's thread to write what is queued.
    void askWriter();
    void writerLoop();
    // With `writeMutex_` held: writes everything queued as one transaction and tells each
    // event's listener; false when nothing was queued.
    bool writeQueued();
    bool writeBatch(const Batch& batch);
    void insertRows(const Batch& batch, std::size_t first, std::size_t count);
    void run(sqlite3_stmt* statement, const char* what);

    Options options_;
    // Held while a transaction is written: guards the writing connection, its statements and
    // `writing_`.
    std::mutex writeMutex_;
    Batch writing_;
    int logFrames_ = -1;  // frames in the log after the last commit, -1 before it
    sqlite3* writer_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    // inserts_[k] inserts 2^k rows.
    std::vector<sqlite3_stmt*> inserts_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    sqlite3* reader_ = nullptr;
    std::mutex readerMutex_;

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable written_;
    Batch queue_;
    std::size_t queuedBytes_ = 0;  // queued and being written
    std::uint64_t appendedCount_ = 0;
    std::uint64_t writtenCount_ = 0;
    bool writeFailed_ = false;
    // Events in `queue_`, readable without the lock: a loop with nothing to write takes none.
    std::atomic<std::size_t> queuedCount_{0};
    bool writerAsked_ = false;
    bool stopping_ = false;
    std::thread writerThread_;
};

}  // namespace vx::server
