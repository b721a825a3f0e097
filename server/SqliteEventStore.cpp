/*
 * Queues events coming from other threads as flat text plus lengths and stores each batch as one
 * SQLite transaction. `appendHeld` fills `queue_`; then `writeHeld` on the caller's thread, or
 * `writerLoop` on the store's own, runs `writeQueued`, which swaps the queue out, passes it to
 * `writeBatch` and gives the listeners the result. `writeMutex_` covers the writing connection and
 * is taken before `queueMutex_`, which covers the queue and its byte and event counts. `events`
 * and `count` read through a second connection under `readerMutex_`.
 */
#include "server/SqliteEventStore.h"

#include "server/BufferedVfs.h"
#include "server/FieldsJson.h"
#include "server/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace vx::server {
namespace {

// Run at each opening, so both statements accept what already exists. Inserts leave out `id`, so
// SQLite assigns it; the index serves the endpoint filter in `events`.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY,"
    " time_ms INTEGER NOT NULL,"
    " endpoint TEXT NOT NULL,"
    " query TEXT NOT NULL,"
    " app_id TEXT NOT NULL,"
    " fields TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_endpoint ON events(endpoint);";

// Multi-row inserts of 1, 2, 4 ... 128 rows: a batch of n rows takes about log2(n) statements.
constexpr std::size_t kInsertSizes = 8;

// What one queued event costs beyond its text.
constexpr std::size_t kEventOverhead = 128;

// A text buffer kept between batches up to this capacity, so a burst does not hold memory on.
constexpr std::size_t kKeptTextBytes = 1 << 20;

// Five placeholders per row, in the order `insertRows` binds them: 2 rows use parameters 1 to 10,
// 128 rows use 640. SQLite caps the parameters of one statement, which limits how far
// `kInsertSizes` can grow.
std::string insertSql(std::size_t rows) {
    std::string sql = "INSERT INTO events(time_ms, endpoint, query, app_id, fields) VALUES";
    for (std::size_t row = 0; row < rows; ++row) sql += row == 0 ? "(?,?,?,?,?)" : ",(?,?,?,?,?)";
    return sql;
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}

// `SQLITE_OPEN_NOMUTEX` turns off SQLite's own locking of the connection, so callers must keep
// each handle to one thread at a time; the store's mutexes do that for the writer and the reader.
sqlite3* openDatabase(const std::filesystem::path& file, const char* vfs = nullptr) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message belongs to it,
        // so it is copied before the handle is closed.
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
    // A NULL column yields a null pointer, which becomes empty text. The length comes from SQLite,
    // so text with a zero byte inside is not cut short.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

// The text itself when it is valid UTF-8, else a repaired copy.
std::string validText(std::string&& text) {
    return isValidUtf8(text) ? std::move(text) : validUtf8(text);
}

// `SQLITE_STATIC` makes SQLite keep the pointer without copying, so the text must stay unchanged
// until the statement has run. `insertRows` binds from the batch's buffer, which is not touched
// before `writeBatch` returns.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// A failing listener must not end the writer thread (and with it the process).
void tellCommitted(const EventStore::Committed& committed, bool ok) {
    if (!committed) return;
    try {
        committed(ok);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane-server: event store: a commit listener failed: %s\n", error.what());
    }
}

// Finalizes a one-off select on every way out of a reading method. When preparing fails the
// constructor throws and the destructor does not run, but SQLite has then left `handle` null.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql) { check(sqlite3_prepare_v2(db, sql, -1, &handle, nullptr), db, sql); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

}  // namespace

SqliteEventStore::SqliteEventStore(const std::filesystem::path& file, Options options) : options_(options) {
    // The setting belongs to a connection, not to the file, so it is applied to both the writer
    // and the checkpointing connection.
    const char* synchronous = options_.syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    // The writer's log frames go to the file in one write per transaction (`bufferedVfs`),
    // which needs a transaction's pages kept in memory until its commit.
    writer_ = openDatabase(file, bufferedVfs());
    sqlite3* checkpoints = nullptr;
    try {
        exec(writer_, "PRAGMA journal_mode=WAL");
        exec(writer_, "PRAGMA cache_spill=OFF");
        exec(writer_, synchronous);
        exec(writer_, kSchema);
        prepareStatements();
        // The pages a checkpoint copies go to the database file in runs (`bufferedVfs` too).
        checkpoints = openDatabase(file, bufferedVfs());
        exec(checkpoints, synchronous);
        // The exchange leaves `checkpoints` null once the checkpointer has the connection, so the
        // handler below does not close it a second time.
        checkpointer_ = std::make_unique<WalCheckpointer>(std::exchange(checkpoints, nullptr), options_.checkpoints);
        // Replaces SQLite's automatic checkpoint, which would run inside the commit.
        sqlite3_wal_hook(writer_, onCommitted, &logFrames_);
        // Opened after the schema has run, so its selects find the table.
        reader_ = openDatabase(file);
    } catch (...) {
        checkpointer_.reset();
        sqlite3_close(checkpoints);
        finalizeStatements();
        sqlite3_close(writer_);
        throw;
    }
    // Started last, because the loop uses the connection, statements and checkpointer set up
    // above.
    writerThread_ = std::thread([this] { writerLoop(); });
}

SqliteEventStore::~SqliteEventStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    // The thread writes what is still queued before it ends, and needs the checkpointer and the
    // statements for that, so it is joined before they go. The statements go before `writer_`,
    // since `sqlite3_close` refuses a connection that still has some.
    writerThread_.join();
    checkpointer_.reset();
    finalizeStatements();
    sqlite3_close(reader_);
    sqlite3_close(writer_);
}

void SqliteEventStore::prepareStatements() {
    const auto prepare = [&](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v3(writer_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr), writer_,
              sql.c_str());
        return statement;
    };
    begin_ = prepare("BEGIN");
    commit_ = prepare("COMMIT");
    for (std::size_t k = 0; k < kInsertSizes; ++k) inserts_.push_back(prepare(insertSql(std::size_t{1} << k)));
}

void SqliteEventStore::finalizeStatements() {
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    for (sqlite3_stmt* insert : inserts_) sqlite3_finalize(insert);
    begin_ = commit_ = nullptr;
    inserts_.clear();
}

// Runs inside the COMMIT step, on the thread that holds `writeMutex_`, so the plain int needs no
// lock. Another return value would make that COMMIT report an error although the transaction is
// already in the log.
int SqliteEventStore::onCommitted(void* logFrames, sqlite3*, const char*, int frames) {
    *static_cast<int*>(logFrames) = frames;
    return SQLITE_OK;
}

// The row is made on the caller's thread: with several event loops, the writer (one thread for
// all of them) only binds and inserts.
SqliteEventStore::Row SqliteEventStore::rowOf(Event&& event) {
    Row row;
    row.timeMs = event.timeMs;
    // An event without `app_id` gets empty text. The field also stays in the JSON, which is where
    // `events` reads it from.
    row.appId = validText(fieldValue(event.fields, "app_id").value_or(""));
    row.fields = fieldsToJson(event.fields);
    row.endpoint = validText(std::move(event.endpoint));
    row.query = validText(std::move(event.query));
    return row;
}

bool SqliteEventStore::append(Event event, Committed committed) {
    if (!appendHeld(std::move(event), std::move(committed))) return false;
    askWriter();
    return true;
}

// Queues without waking the writer: the event stays until someone calls `writeHeld`, `append` or
// `flush`. On refusal the listener is dropped without being called.
bool SqliteEventStore::appendHeld(Event event, Committed committed) {
    const Row row = rowOf(std::move(event));
    const std::string_view texts[] = {row.endpoint, row.query, row.appId, row.fields};
    std::size_t bytes = kEventOverhead;
    for (const std::string_view text : texts) bytes += text.size();
    std::lock_guard lock(queueMutex_);
    // An event larger than the whole limit is still taken when nothing is queued or being written;
    // otherwise it could never be stored.
    if (queuedBytes_ + bytes > options_.queueBytes && queuedBytes_ > 0) return false;
    Queued& queued = queue_.events.emplace_back();
    queued.timeMs = row.timeMs;
    queued.begin = queue_.text.size();
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        queue_.text += texts[i];
        queued.lengths[i] = texts[i].size();
    }
    queued.committed = std::move(committed);
    queued.bytes = bytes;
    queuedBytes_ += bytes;
    ++appendedCount_;
    queuedCount_.fetch_add(1, std::memory_order_release);
    return true;
}

bool SqliteEventStore::writeHeld() {
    if (queuedCount_.load(std::memory_order_acquire) == 0) return false;
    std::unique_lock writing(writeMutex_, std::try_to_lock);
    // A transaction under way on another thread gives false at once, just like an empty queue, so
    // false does not mean that everything is written.
    return writing.owns_lock() && writeQueued();
}

void SqliteEventStore::askWriter() {
    {
        std::lock_guard lock(queueMutex_);
        writerAsked_ = true;
    }
    queued_.notify_one();
}

bool SqliteEventStore::flush() {
    askWriter();
    std::unique_lock lock(queueMutex_);
    // Events appended after this point are not waited for. `writtenCount_` also grows for failed
    // batches, so a failure ends the wait too; it is reported by one `flush` and then cleared.
    const std::uint64_t target = appendedCount_;
    written_.wait(lock, [&] { return writtenCount_ >= target; });
    const bool ok = !writeFailed_;
    writeFailed_ = false;
    return ok;
}

void SqliteEventStore::writerLoop() {
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [&] { return writerAsked_ || stopping_; });
            // Cleared before writing, so a request arriving during the write sets it again and the
            // next wait returns at once.
            writerAsked_ = false;
        }
        for (;;) {
            std::lock_guard writing(writeMutex_);
            if (!writeQueued()) break;
        }
        std::lock_guard lock(queueMutex_);
        // Stopping, everything is written once the queue is found empty after the request.
        if (stopping_ && !writerAsked_) return;
    }
}

bool SqliteEventStore::writeQueued() {
    if (queuedCount_.load(std::memory_order_acquire) == 0) return false;
    checkpointer_->beforeTransaction();
    {
        // Everything queued becomes one transaction; the swap keeps the lock short, so
        // appending never waits for storage.
        std::lock_guard lock(queueMutex_);
        // `writing_` was emptied at the end of the previous batch, so the queue gets back cleared
        // buffers that keep their capacity.
        std::swap(writing_, queue_);
        queuedCount_.store(0, std::memory_order_relaxed);
    }
    // Stays -1 unless the commit hook runs, so the checkpointer hears nothing of a failed batch.
    logFrames_ = -1;
    const bool ok = writeBatch(writing_);
    std::size_t bytes = 0;
    for (Queued& queued : writing_.events) {
        bytes += queued.bytes;
        // Listeners run with `writeMutex_` held and before `writtenCount_` grows, so one that
        // called `flush` would wait for itself. `queueMutex_` is free here, so appending from a
        // listener works.
        tellCommitted(queued.committed, ok);
    }
    // Told only now: woken inside the commit, the checkpointer could take this thread's core
    // before the replies waiting for the commit are on their way.
    if (logFrames_ >= 0) checkpointer_->committed(logFrames_);
    const std::size_t written = writing_.events.size();
    // Released before `flush` can return: what a listener holds must not outlive it there.
    writing_.events.clear();
    if (writing_.text.capacity() > kKeptTextBytes) writing_.text = std::string();
    writing_.text.clear();
    {
        std::lock_guard lock(queueMutex_);
        // Given back only after the write, so the limit covers the batch being written as well as
        // the queue.
        queuedBytes_ -= bytes;
        writtenCount_ += written;
        if (!ok) writeFailed_ = true;
    }
    written_.notify_all();
    return true;
}

void SqliteEventStore::run(sqlite3_stmt* statement, const char* what) {
    const int rc = sqlite3_step(statement);
    // Reset before the check can throw: a statement left unfinished would refuse new bindings in
    // the next batch.
    sqlite3_reset(statement);
    check(rc, writer_, what);
}

void SqliteEventStore::insertRows(const Batch& batch, std::size_t first, std::size_t count) {
    // `count` must be a power of two up to 128; its trailing zero bits are the index, so 8 rows
    // pick `inserts_[3]`.
    sqlite3_stmt* insert = inserts_[static_cast<std::size_t>(std::countr_zero(count))];
    int index = 1;
    for (std::size_t i = first; i < first + count; ++i) {
        const Queued& queued = batch.events[i];
        sqlite3_bind_int64(insert, index++, queued.timeMs);
        std::size_t at = queued.begin;
        for (const std::size_t length : queued.lengths) {
            bindText(insert, index++, std::string_view(batch.text).substr(at, length));
            at += length;
        }
    }
    run(insert, "insert events");
}

bool SqliteEventStore::writeBatch(const Batch& batch) {
    try {
        run(begin_, "begin");
        constexpr std::size_t kLargest = std::size_t{1} << (kInsertSizes - 1);
        for (std::size_t first = 0; first < batch.events.size();) {
            // The largest power of two that fits, at most 128: 300 events go in as 128, 128, 32, 8
            // and 4.
            const std::size_t count = std::min(kLargest, std::bit_floor(batch.events.size() - first));
            insertRows(batch, first, count);
            first += count;
        }
        run(commit_, "commit");
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane-server: event store: %s (%zu events not stored)\n", error.what(),
                     batch.events.size());
        // Ends a transaction left open by the failure, so the next BEGIN works and none of the
        // batch's rows remain. If BEGIN itself failed this does nothing, and its result is
        // ignored.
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
    // The aggregate gives one row even for an empty table, so 0 is a normal result.
    check(sqlite3_step(select.handle), reader_, "count events");
    return sqlite3_column_int64(select.handle, 0);
}

}  // namespace vx::server
