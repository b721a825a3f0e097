// A connection on the buffered-log VFS: what survives the process being killed is what is in the
// files, so a copy of the database and its log taken right after each commit (the connection
// still open, nothing closed or checkpointed) must hold every committed row, with transactions
// of one frame, of a few, and larger than the gathering buffer.
#include "server/BufferedLogVfs.h"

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

TEST(BufferedLogVfsTest, EveryCommitIsInTheFilesWhenItReturns) {
    vx::test::TempDir dir;
    const auto file = dir.path() / "db.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, bufferedLogVfs()),
              SQLITE_OK);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=NORMAL");  // no flush at commit that would write the frames anyway
    exec(db, "PRAGMA cache_spill=OFF");
    exec(db, "PRAGMA wal_autocheckpoint=0");
    exec(db, "CREATE TABLE rows(text TEXT)");
    std::int64_t committed = 0;
    for (const int rows : {1, 5, 40, 300, 1, 3}) {  // 300 rows of 1000 bytes: past the buffer
        exec(db, "BEGIN");
        for (int i = 0; i < rows; ++i) exec(db, "INSERT INTO rows VALUES(printf('%.1000c', 'x'))");
        exec(db, "COMMIT");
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

}  // namespace
}  // namespace vx::server
