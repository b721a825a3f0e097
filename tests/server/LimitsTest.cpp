// The bounds a client cannot push the server past, each seen the way a client sees it: a logged
// POST is answered only once its event is in the database, a full writer queue answers 503 with
// Retry-After and keeps nothing, a request that trickles in is closed at its deadline, and past
// the connection limit a connection is refused while the others are served.
#include "ServerFixture.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace vx::server::test {
namespace {

using namespace std::chrono_literals;

const std::string kLoggedPath = "/android/ad/videoad/adnw_quorvel.pl";

std::string loggedPost(const std::string& body) {
    return "POST " + kLoggedPath +
           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Holds the database's write lock while it lives, as a long transaction of another process
// would: the server's writer waits for it (well within its busy time-out).
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        release();
        sqlite3_close(db_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    void release() {
        if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        held_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = true;
};

// Rows in the event table, read through a connection of its own (no flush of the server's store).
long long rowsIn(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM events", -1, &statement, nullptr);
    const long long rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

class DatabaseFixture : public ServerFixture {
protected:
    std::filesystem::path dbFile() const override { return dir_.path() / "events.sqlite"; }
};

using DurableReplyTest = DatabaseFixture;

TEST_F(DurableReplyTest, LoggedPostIsAnsweredOnlyOnceItsEventIsCommitted) {
    WriteLock lock(dbFile());
    RawConnection connection(port());
    connection.send(loggedPost("app_id=a&n=1"));
    // The commit waits for the lock, and the reply waits for the commit.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(connection.hasReplyWaiting());
    lock.release();
    const std::string reply = connection.readUntil("\r\n\r\n");
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
    EXPECT_EQ(rowsIn(dbFile()), 1);
}

class QueueFullTest : public DatabaseFixture {
protected:
    ServerLimits limits() const override {
        ServerLimits limits;
        limits.queueBytes = 1;  // one event at a time
        return limits;
    }
};

TEST_F(QueueFullTest, FullWriterQueueRefusesWith503AndKeepsNothing) {
    {
        WriteLock lock(dbFile());
        // Taken by the writer, which waits for the lock: the queue is at its bound until it commits.
        ASSERT_TRUE(server_->events().append(Event{.id = 0, .timeMs = 1, .endpoint = "/held", .query = "", .fields = {}}));
        RawConnection connection(port());
        connection.send(loggedPost("app_id=a&n=refused"));
        const std::string reply = connection.readUntil("Service Unavailable");
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 503")) << reply;
        EXPECT_NE(reply.find("\r\nRetry-After: 1\r\n"), std::string::npos) << reply;
    }
    const std::vector<Event> stored = events("");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].endpoint, "/held");
    // Once the queue has drained, the same POST is taken.
    EXPECT_EQ(client_.post(url(kLoggedPath), appForm("a", {{"n", "again"}})).status, 200);
    EXPECT_EQ(events(kLoggedPath).size(), 1u);
}

using TrickleTest = ServerFixture;

// One byte a second: each byte arrives well within any per-read time-out, but the header (or
// body) as a whole is past its deadline after 10 s and the connection is closed.
TEST_F(TrickleTest, RequestSentAByteASecondIsClosedAtItsDeadline) {
    struct Case {
        const char* name;
        std::string sentAtOnce;
        std::string trickled;
    };
    const Case cases[] = {
        {"header", "", "GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100, 'a')},
        {"body", "POST " + kLoggedPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n", std::string(100, 'a')},
    };
    const int limitSeconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(ServerLimits{}.headerTimeout).count());
    for (const Case& c : cases) {
        RawConnection connection(port());
        connection.send(c.sentAtOnce);
        int sent = 0;
        while (sent < 2 * limitSeconds && connection.send(c.trickled.substr(static_cast<std::size_t>(sent), 1))) {
            ++sent;
            std::this_thread::sleep_for(5ms);  // lets the server read the byte before the clock moves on
            clock_->advance(1s);
        }
        EXPECT_TRUE(connection.closedByServer()) << c.name;
        EXPECT_GE(sent, limitSeconds) << c.name;
        EXPECT_EQ(client_.get(url("/health")).body, "OK") << c.name;
    }
    EXPECT_TRUE(events("").empty());
}

class ConnectionLimitTest : public ServerFixture {
protected:
    ServerLimits limits() const override {
        ServerLimits limits;
        limits.maxConnections = 2;
        return limits;
    }
};

TEST_F(ConnectionLimitTest, ConnectionPastTheLimitIsRefusedAndTheOthersAreServed) {
    const std::string health = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
    RawConnection first(port());
    RawConnection second(port());
    for (RawConnection* connection : {&first, &second}) {
        connection->send(health);
        EXPECT_TRUE(connection->readUntil("OK").starts_with("HTTP/1.1 200"));
    }
    const std::string refused = rawExchange(port(), health);
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused;
    EXPECT_NE(refused.find("\r\nRetry-After: 1\r\n"), std::string::npos) << refused;
    second.send(health);
    EXPECT_TRUE(second.readUntil("OK").starts_with("HTTP/1.1 200"));

    // A closed connection frees its place once the server has seen the close.
    first.close();
    long status = 0;
    for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
        HttpClient client;
        status = client.get(url("/health")).status;
        if (status != 200) std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace vx::server::test
