// Connections on the buffered VFS.
// - What survives the process being killed is what is in the files, so a copy of the database
//   and its log taken right after each commit (the connection still open, nothing closed or
//   checkpointed) must hold every committed row, with transactions of one frame, of a few, and
//   larger than the gathering buffer.
// - A checkpoint's pages must be in the database file by the time it counts them as copied:
//   another connection then reads them from there, not from the log. So after a checkpoint held
//   back by a reader (part of the log copied) a new connection must read every row, and after a
//   whole one the database file alone must hold them all.
#include "server/BufferedVfs.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace vx::server {
namespace {

void exec(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
}

std::int64_t rowsIn(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*), COALESCE(SUM(LENGTH(text)), 0) FROM rows", -1, &count, nullptr),
              SQLITE_OK);
    std::int64_t rows = -1;
    if (sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int64(count, 1) == sqlite3_column_int64(count, 0) * 1000) {
        rows = sqlite3_column_int64(count, 0);
    }
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

sqlite3* open(const std::filesystem::path& file, const char* vfs) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs), SQLITE_OK);
    return db;
}

void insertRows(sqlite3* db, int rows) {
    exec(db, "BEGIN");
    for (int i = 0; i < rows; ++i) exec(db, "INSERT INTO rows VALUES(printf('%.1000c', 'x'))");
    exec(db, "COMMIT");
}

TEST(BufferedVfsTest, EveryCommitIsInTheFilesWhenItReturns) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "db.sqlite";
    sqlite3* db = open(file, bufferedVfs());
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=NORMAL");  // no flush at commit that would write the frames anyway
    exec(db, "PRAGMA cache_spill=OFF");
    exec(db, "PRAGMA wal_autocheckpoint=0");
    exec(db, "CREATE TABLE rows(text TEXT)");
    std::int64_t committed = 0;
    for (const int rows : {1, 5, 40, 300, 1, 3}) {  // 300 rows of 1000 bytes: past the buffer
        insertRows(db, rows);
        committed += rows;
        const auto copy = dir.path() / ("copy" + std::to_string(committed));
        std::filesystem::create_directory(copy);
        std::filesystem::copy_file(file, copy / "db.sqlite");
        std::filesystem::copy_file(dir.path() / "db.sqlite-wal", copy / "db.sqlite-wal");
        EXPECT_EQ(rowsIn(copy / "db.sqlite"), committed);
    }
    sqlite3_close(db);
    EXPECT_EQ(rowsIn(file), committed);
}

TEST(BufferedVfsTest, CheckpointedPagesAreInTheDatabaseFileWhenCounted) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "db.sqlite";
    sqlite3* writer = open(file, bufferedVfs());
    exec(writer, "PRAGMA journal_mode=WAL");
    exec(writer, "PRAGMA synchronous=NORMAL");
    exec(writer, "PRAGMA cache_spill=OFF");
    exec(writer, "PRAGMA wal_autocheckpoint=0");
    exec(writer, "CREATE TABLE rows(text TEXT)");
    sqlite3* checkpoints = open(file, bufferedVfs());
    exec(checkpoints, "SELECT COUNT(*) FROM rows");  // finds the database in WAL mode
    // 300 rows of 1000 bytes: runs of adjacent pages longer than one gathered write.
    insertRows(writer, 300);
    sqlite3* reader = open(file, nullptr);
    exec(reader, "BEGIN");
    exec(reader, "SELECT COUNT(*) FROM rows");  // holds the log's first 300 rows
    insertRows(writer, 300);

    int logged = 0;
    int copied = 0;
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(checkpoints, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied), SQLITE_OK);
    ASSERT_GT(copied, 0);
    ASSERT_LT(copied, logged);
    EXPECT_EQ(rowsIn(file), 600);

    exec(reader, "COMMIT");
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(checkpoints, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied), SQLITE_OK);
    ASSERT_EQ(copied, logged);
    const auto copy = dir.path() / "copy";
    std::filesystem::create_directory(copy);
    std::filesystem::copy_file(file, copy / "db.sqlite");  // the database file alone
    EXPECT_EQ(rowsIn(copy / "db.sqlite"), 600);
    sqlite3_close(reader);
    sqlite3_close(checkpoints);
    sqlite3_close(writer);
}

}  // namespace
}  // namespace vx::server
