#include "server/SqliteEventStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace vx::server {
namespace {

Event eventAt(std::string endpoint, FormFields fields) {
    return Event{.id = 0, .timeMs = 1000, .endpoint = std::move(endpoint), .query = "", .fields = std::move(fields)};
}

TEST(SqliteEventStoreTest, EventsSurviveReopeningAndFilterByEndpoint) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "events.sqlite";
    {
        SqliteEventStore store(file);
        store.append(eventAt("/a", {{"k", "v"}, {"k", "w"}}));
        store.append(eventAt("/b", {{"quote", "'); DROP TABLE events; --"}}));
        store.append(eventAt("/a", {}));
    }
    SqliteEventStore store(file);
    EXPECT_EQ(store.count(), 3);
    const std::vector<Event> a = store.events("/a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].fields, (FormFields{{"k", "v"}, {"k", "w"}}));
    EXPECT_LT(a[0].id, a[1].id);
    EXPECT_EQ(store.events("/b").at(0).fields.at(0).second, "'); DROP TABLE events; --");
}

TEST(SqliteEventStoreTest, DatabaseIsInWalMode) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "events.sqlite";
    SqliteEventStore store(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Checkpoints run beside the writer: the log is started anew instead of growing with the events,
// and no committed event is lost on the way into the database.
TEST(SqliteEventStoreTest, CheckpointsBoundTheLogAndKeepEveryEvent) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "events.sqlite";
    SqliteEventStore::Options options;
    options.checkpoints = {.stepFrames = 16, .boundFrames = 64};
    constexpr int kEvents = 20000;
    std::uintmax_t largestLog = 0;
    {
        SqliteEventStore store(file, options);
        const std::string padding(300, 'x');
        for (int i = 0; i < kEvents; ++i) {
            ASSERT_TRUE(store.append(eventAt("/a", {{"n", std::to_string(i)}, {"pad", padding}})));
            if (i % 500 == 499) {
                ASSERT_TRUE(store.flush());
                largestLog = std::max(largestLog, std::filesystem::file_size(dir.path() / "events.sqlite-wal"));
            }
        }
        ASSERT_TRUE(store.flush());
    }
    // The events take about 8 MB; the log stays within a few bounds of 64 pages.
    EXPECT_LT(largestLog, 2u << 20);
    SqliteEventStore reopened(file);
    const std::vector<Event> events = reopened.events("/a");
    ASSERT_EQ(events.size(), static_cast<std::size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(events[static_cast<std::size_t>(i)].fields.at(0).second, std::to_string(i));
}

// Another connection that holds the write lock while events queue up, so that the writer, once
// the lock is gone, takes them as one large batch (inserted by statements of several sizes).
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        exec("BEGIN IMMEDIATE");
    }
    ~WriteLock() { sqlite3_close(db_); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* db_ = nullptr;
};

// Appends `count` events numbered by their query, each noting whether it was stored.
std::vector<int> appendNumbered(SqliteEventStore& store, int count, std::vector<int>& reported) {
    reported.assign(static_cast<std::size_t>(count), -1);
    std::vector<int> refused;
    for (int i = 0; i < count; ++i) {
        Event event = eventAt("/n", {{"i", std::to_string(i)}});
        event.query = std::to_string(i);
        if (!store.append(std::move(event), [&reported, i](bool stored) { reported[static_cast<std::size_t>(i)] = stored; })) {
            refused.push_back(i);
        }
    }
    return refused;
}

std::vector<std::string> storedQueries(SqliteEventStore& store) {
    std::vector<std::string> queries;
    for (const Event& event : store.events("/n")) queries.push_back(event.query);
    return queries;
}

TEST(SqliteEventStoreTest, ALargeBatchStoresEveryEventInOrder) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "events.sqlite";
    SqliteEventStore store(file);
    constexpr int kEvents = 1000;  // beyond the largest insert statement, with a remainder of every size
    std::vector<int> reported;
    {
        WriteLock lock(file);
        ASSERT_TRUE(appendNumbered(store, kEvents, reported).empty());
        lock.exec("COMMIT");
    }
    ASSERT_TRUE(store.flush());
    std::vector<std::string> expected;
    for (int i = 0; i < kEvents; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(storedQueries(store), expected);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), 1), kEvents);
    const std::vector<Event> events = store.events("/n");
    EXPECT_EQ(events.at(517).fields, (FormFields{{"i", "517"}}));
    EXPECT_EQ(store.count(), kEvents);
}

// A row that cannot be inserted fails its whole transaction: every event of it is reported as
// not stored, and exactly the events reported as stored are in the database.
TEST(SqliteEventStoreTest, AFailedInsertReportsItsWholeBatchAsNotStored) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "events.sqlite";
    SqliteEventStore store(file);
    constexpr int kEvents = 300;
    std::vector<int> reported;
    {
        WriteLock lock(file);
        lock.exec("CREATE TRIGGER refuse BEFORE INSERT ON events WHEN NEW.query = '150'"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        ASSERT_TRUE(appendNumbered(store, kEvents, reported).empty());
        lock.exec("COMMIT");
    }
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(reported.at(150), 0);
    std::vector<std::string> expected;
    for (int i = 0; i < kEvents; ++i) {
        ASSERT_NE(reported[static_cast<std::size_t>(i)], -1) << i;
        if (reported[static_cast<std::size_t>(i)] == 1) expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(storedQueries(store), expected);
    // The failed events are one run around the refused one: its batch, nothing else.
    const auto firstFailed = std::find(reported.begin(), reported.end(), 0);
    const auto lastFailed = std::find(reported.rbegin(), reported.rend(), 0).base();
    EXPECT_TRUE(std::all_of(firstFailed, lastFailed, [](int stored) { return stored == 0; }));
    EXPECT_GT(lastFailed - firstFailed, 1) << "the events queued behind the lock form one batch";
    // The store goes on: a later event is stored.
    appendNumbered(store, 1, reported);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(reported.at(0), 1);
}

// Events appended held wait for `writeHeld`, which writes them on the calling thread, or for
// `flush`. A call while another thread writes returns at once and leaves its events queued for
// the next write: none is lost, none written twice.
TEST(SqliteEventStoreTest, HeldEventsAreWrittenByTheCallerOrLeftForTheNextWrite) {
    vx::test::TempDir dir;
    SqliteEventStore store(dir.path() / "events.sqlite");
    EXPECT_FALSE(store.writeHeld()) << "nothing queued";
    std::vector<std::string> told;  // the writing thread's listeners run one at a time
    bool otherWrote = true;
    ASSERT_TRUE(store.appendHeld(eventAt("/a", {}), [&](bool ok) {
        told.push_back(ok ? "a" : "a failed");
        // Inside the write: another thread's event and its attempt to write it.
        std::thread([&] {
            EXPECT_TRUE(store.appendHeld(eventAt("/b", {}), [&](bool stored) { told.push_back(stored ? "b" : "b failed"); }));
            otherWrote = store.writeHeld();
        }).join();
    }));
    EXPECT_TRUE(store.writeHeld());
    EXPECT_FALSE(otherWrote);
    EXPECT_EQ(told, std::vector<std::string>{"a"});
    EXPECT_EQ(store.count(), 1);
    EXPECT_TRUE(store.writeHeld());
    EXPECT_EQ(told, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(store.writeHeld());
    ASSERT_TRUE(store.appendHeld(eventAt("/c", {}), {}));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.count(), 3);
}

TEST(SqliteEventStoreTest, InvalidUtf8IsStoredNotDropped) {
    vx::test::TempDir dir;
    SqliteEventStore store(dir.path() / "events.sqlite");
    store.append(eventAt("/a", {{"bytes", "\xFF\xFE"}}));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.events("/a").size(), 1u);
}

TEST(SqliteEventStoreTest, UnopenableFileThrows) {
    vx::test::TempDir dir;
    EXPECT_THROW(SqliteEventStore(dir.path() / "missing" / "events.sqlite"), std::runtime_error);
}

}  // namespace
}  // namespace vx::server
