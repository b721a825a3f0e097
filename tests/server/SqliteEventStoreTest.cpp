#include "server/SqliteEventStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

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
