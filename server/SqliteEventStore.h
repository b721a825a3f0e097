#pragma once
// The event store on SQLite: WAL mode, one writer thread fed by a bounded queue. Group commit:
// whatever queued while the previous transaction was being written becomes the next
// transaction, so each event waits at most about two commits and a busy server still writes
// few, large transactions. The insert is prepared once and binds parameters only. Readers use
// their own connection, which WAL lets run beside the writer. Checkpoints (copying the log into
// the database file) run on a thread of their own so that a commit, and with it the reply that
// waits for it, never waits for one; the writer itself checkpoints only when the log reaches
// `kLogLimitPages`, so the log stays bounded under any load.
#include "server/EventStore.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::server {

class SqliteEventStore final : public EventStore {
public:
    // A background checkpoint is asked for each time the log has grown by this many pages.
    static constexpr int kCheckpointPages = 1000;
    // At this size the writer checkpoints between two transactions, so that the log starts again
    // from its beginning (64 MiB of 4 KiB pages).
    static constexpr int kLogLimitPages = 16384;

    struct Options {
        // Events queued or being written, in bytes of their text: past it `append` refuses.
        std::size_t queueBytes = 16 * 1024 * 1024;
        // false: a commit is durable once written to the log (it survives the process being
        // killed); true: also flushed to the disk (it survives a power cut), at a cost per commit.
        bool syncEveryCommit = false;
    };

    // Opens or creates the database; throws std::runtime_error with SQLite's message.
    explicit SqliteEventStore(const std::filesystem::path& file) : SqliteEventStore(file, Options{}) {}
    SqliteEventStore(const std::filesystem::path& file, Options options);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    bool append(Event event, Committed committed = {}) override;
    bool flush() override;
    std::vector<Event> events(std::string_view endpoint) override;
    std::int64_t count() override;

private:
    struct Queued {
        Event event;
        Committed committed;
        std::size_t bytes = 0;
    };

    void writerLoop();
    void checkpointerLoop();
    bool writeBatch(const std::vector<Queued>& batch);
    void insert(const Event& event);
    void afterCommit();

    Options options_;
    sqlite3* writer_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3* reader_ = nullptr;
    std::mutex readerMutex_;
    sqlite3* checkpointer_ = nullptr;
    int logPages_ = 0;          // pages in the log after the last commit (writer thread only)
    int checkpointedPages_ = 0;  // log size when the last background checkpoint was asked for

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable written_;
    std::vector<Queued> queue_;
    std::size_t queuedBytes_ = 0;  // queued and being written
    std::uint64_t appendedCount_ = 0;
    std::uint64_t writtenCount_ = 0;
    bool writeFailed_ = false;
    bool stopping_ = false;
    bool checkpointWanted_ = false;
    std::condition_variable checkpointAsked_;
    std::thread writerThread_;
    std::thread checkpointerThread_;
};

}  // namespace vx::server
