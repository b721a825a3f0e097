#pragma once
// The event store on SQLite: WAL mode, one writer thread fed by a queue, each batch of queued
// events written in one transaction with a prepared statement (bound parameters only).
// Readers use their own connection, which WAL lets run beside the writer.
#include "server/EventStore.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;

namespace vx::server {

class SqliteEventStore final : public EventStore {
public:
    // Opens or creates the database; throws std::runtime_error with SQLite's message.
    explicit SqliteEventStore(const std::filesystem::path& file);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    void append(Event event) override;
    bool flush() override;
    std::vector<Event> events(std::string_view endpoint) override;
    std::int64_t count() override;

private:
    void writerLoop();
    bool writeBatch(const std::vector<Event>& batch);

    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;
    std::mutex readerMutex_;

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable committed_;
    std::vector<Event> queue_;
    std::uint64_t appendedCount_ = 0;
    std::uint64_t writtenCount_ = 0;
    int flushWaiters_ = 0;
    bool writeFailed_ = false;
    bool stopping_ = false;
    std::thread writerThread_;
};

}  // namespace vx::server
