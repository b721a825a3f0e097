#include "server/SqliteEventStore.h"

#include "server/FieldsJson.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vx::server {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY,"
    " time_ms INTEGER NOT NULL,"
    " endpoint TEXT NOT NULL,"
    " query TEXT NOT NULL,"
    " app_id TEXT NOT NULL,"
    " fields TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_endpoint ON events(endpoint);";

// The writer lets events gather for up to this long, or until this many are queued, before a
// transaction: one commit and one wake-up per batch instead of per request.
constexpr std::chrono::milliseconds kGatherTime{2};
constexpr std::size_t kGatherCount = 512;

constexpr const char* kInsert =
    "INSERT INTO events(time_ms, endpoint, query, app_id, fields) VALUES(?1, ?2, ?3, ?4, ?5)";

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}

sqlite3* openDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw std::runtime_error("cannot open event store " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void exec(sqlite3* db, const char* sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql) { check(sqlite3_prepare_v2(db, sql, -1, &handle, nullptr), db, sql); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

}  // namespace

SqliteEventStore::SqliteEventStore(const std::filesystem::path& file) {
    writer_ = openDatabase(file);
    try {
        exec(writer_, "PRAGMA journal_mode=WAL");
        exec(writer_, "PRAGMA synchronous=NORMAL");
        exec(writer_, kSchema);
        reader_ = openDatabase(file);
    } catch (...) {
        sqlite3_close(writer_);
        throw;
    }
    writerThread_ = std::thread([this] { writerLoop(); });
}

SqliteEventStore::~SqliteEventStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    writerThread_.join();
    sqlite3_close(reader_);
    sqlite3_close(writer_);
}

void SqliteEventStore::append(Event event) {
    bool wake = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(event));
        ++appendedCount_;
        // The writer sleeps on an empty queue and, while gathering, until the batch is full.
        wake = queue_.size() == 1 || queue_.size() == kGatherCount;
    }
    if (wake) queued_.notify_one();
}

bool SqliteEventStore::flush() {
    std::unique_lock lock(queueMutex_);
    const std::uint64_t target = appendedCount_;
    ++flushWaiters_;
    queued_.notify_one();
    committed_.wait(lock, [&] { return writtenCount_ >= target; });
    --flushWaiters_;
    const bool ok = !writeFailed_;
    writeFailed_ = false;
    return ok;
}

void SqliteEventStore::writerLoop() {
    std::vector<Event> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            queued_.wait_for(lock, kGatherTime,
                             [&] { return stopping_ || flushWaiters_ > 0 || queue_.size() >= kGatherCount; });
            if (queue_.empty()) return;  // stopping, and everything is written
            // Everything queued becomes one transaction; the swap keeps the lock short, so the
            // event loop never waits for storage.
            batch.swap(queue_);
        }
        const bool ok = writeBatch(batch);
        {
            std::lock_guard lock(queueMutex_);
            writtenCount_ += batch.size();
            if (!ok) writeFailed_ = true;
        }
        committed_.notify_all();
        batch.clear();
    }
}

bool SqliteEventStore::writeBatch(const std::vector<Event>& batch) {
    try {
        exec(writer_, "BEGIN");
        {
            Statement insert(writer_, kInsert);
            for (const Event& event : batch) {
                const std::string fields = fieldsToJson(event.fields);
                const std::string appId = fieldValue(event.fields, "app_id").value_or("");
                sqlite3_bind_int64(insert.handle, 1, event.timeMs);
                sqlite3_bind_text(insert.handle, 2, event.endpoint.data(), static_cast<int>(event.endpoint.size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.handle, 3, event.query.data(), static_cast<int>(event.query.size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.handle, 4, appId.data(), static_cast<int>(appId.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.handle, 5, fields.data(), static_cast<int>(fields.size()), SQLITE_TRANSIENT);
                check(sqlite3_step(insert.handle), writer_, "insert event");
                sqlite3_reset(insert.handle);
            }
        }
        exec(writer_, "COMMIT");
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane-server: event store: %s (%zu events lost)\n", error.what(), batch.size());
        sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
}

std::vector<Event> SqliteEventStore::events(std::string_view endpoint) {
    std::lock_guard lock(readerMutex_);
    Statement select(reader_, endpoint.empty()
                                  ? "SELECT id, time_ms, endpoint, query, fields FROM events ORDER BY id"
                                  : "SELECT id, time_ms, endpoint, query, fields FROM events WHERE endpoint = ?1 "
                                    "ORDER BY id");
    if (!endpoint.empty()) {
        sqlite3_bind_text(select.handle, 1, endpoint.data(), static_cast<int>(endpoint.size()), SQLITE_TRANSIENT);
    }
    std::vector<Event> result;
    while (sqlite3_step(select.handle) == SQLITE_ROW) {
        Event event;
        event.id = sqlite3_column_int64(select.handle, 0);
        event.timeMs = sqlite3_column_int64(select.handle, 1);
        event.endpoint = columnText(select.handle, 2);
        event.query = columnText(select.handle, 3);
        event.fields = fieldsFromJson(columnText(select.handle, 4));
        result.push_back(std::move(event));
    }
    return result;
}

std::int64_t SqliteEventStore::count() {
    std::lock_guard lock(readerMutex_);
    Statement select(reader_, "SELECT COUNT(*) FROM events");
    check(sqlite3_step(select.handle), reader_, "count events");
    return sqlite3_column_int64(select.handle, 0);
}

}  // namespace vx::server
