/*
 * Exercises HttpClient across several downloads: offline mode, lock-step polling, connection reuse
 * and many transfers at once. The tests start downloads, drive them through poll() and compare the
 * client's own counters with those kept by the TestResponder, so that connection use is seen from
 * both ends.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include "PollUntil.h"
#include "TestResponder.h"

namespace vx {
namespace {

using test::pollUntil;
using test::pollUntilDone;
using test::TestResponder;

// Starts the downloads without polling, so that they are under way together. The caller has to
// keep the returned list, since dropping a download ends its transfer.
std::vector<std::shared_ptr<Download>> startMany(HttpClient& client, const TestResponder& server, int count) {
    std::vector<std::shared_ptr<Download>> downloads;
    for (int i = 0; i < count; ++i) downloads.push_back(client.get(server.url("/item/" + std::to_string(i))));
    return downloads;
}

// An empty list counts as done.
bool allDone(const std::vector<std::shared_ptr<Download>>& downloads) {
    return std::all_of(downloads.begin(), downloads.end(), [](const auto& d) { return d->isDone(); });
}

// Even offline the failure comes from poll() and not from within get(). The responder has a reply
// ready, so the empty request list shows that nothing was sent.
TEST(HttpClient, OfflineDownloadsFailOnFirstPollWithoutTouchingTheNetwork) {
    TestResponder server;
    server.answer("/a", {.body = "reply"});
    HttpClient client;
    client.setOffline(true);
    EXPECT_EQ(client.reachability(), Reachability::NotReachable);

    auto download = client.get(server.url("/a"));
    EXPECT_FALSE(download->isDone());
    client.poll();
    EXPECT_TRUE(download->isDone());
    EXPECT_EQ(download->error(), "Couldn't resolve host name");
    EXPECT_EQ(download->text(), "");
    EXPECT_EQ(client.activeTransfers(), 0u);
    EXPECT_TRUE(server.requests().empty());

    client.setOffline(false);
    EXPECT_EQ(client.reachability(), Reachability::ReachableViaLocalAreaNetwork);
    auto online = client.get(server.url("/a"));
    ASSERT_TRUE(pollUntilDone(client, *online));
    EXPECT_EQ(online->text(), "reply");
}

TEST(HttpClient, DroppingAnOfflineDownloadBeforeItsPollIsHarmless) {
    HttpClient client;
    client.setOffline(true);
    // The returned pointer is discarded at once, so the poll below finds the download already gone
    // and must cope with that.
    client.get("http://127.0.0.1:9/never");
    EXPECT_EQ(client.activeTransfers(), 0u);
    client.poll();
}

// The reply is held back for 150 ms. A plain poll() returns before it; under setLockstep(2) one
// poll waits long enough to deliver it; under setLockstep(0.05) the poll gives up after 50 ms and
// leaves the download running.
TEST(HttpClient, InLockStepAReplyArrivesInTheFirstPollHoweverSlowThePeer) {
    using namespace std::chrono_literals;
    TestResponder server;
    server.answer("/slow", {.body = "late", .delay = 150ms});
    HttpClient client;
    auto free = client.get(server.url("/slow"));
    client.poll();
    EXPECT_FALSE(free->isDone()) << "without lock-step a poll never waits";
    // Finished before the mode changes, so that the lock-step poll has only the new download to
    // wait for.
    ASSERT_TRUE(pollUntilDone(client, *free));

    client.setLockstep(2);
    auto stepped = client.get(server.url("/slow"));
    client.poll();
    ASSERT_TRUE(stepped->isDone());
    EXPECT_EQ(stepped->text(), "late");

    client.setLockstep(0.05);
    auto bounded = client.get(server.url("/slow"));
    client.poll();
    EXPECT_FALSE(bounded->isDone()) << "the wait has its bound";
    ASSERT_TRUE(pollUntilDone(client, *bounded));
}

// Each download ends before the next begins, so its idle connection is free to be taken again.
TEST(HttpClient, SequentialDownloadsReuseOneConnection) {
    TestResponder server;
    server.answer("/ping", {.body = "pong"});
    HttpClient client;
    for (int i = 0; i < 5; ++i) {
        auto download = client.get(server.url("/ping"));
        ASSERT_TRUE(pollUntilDone(client, *download));
        EXPECT_EQ(download->text(), "pong");
    }
    EXPECT_EQ(client.connectionsOpened(), 1);
    EXPECT_EQ(server.connectionsAccepted(), 1);
}

TEST(HttpClient, FiftyConcurrentDownloadsCompleteAndLaterOnesReuseConnections) {
    constexpr int kCount = 50;
    TestResponder server;
    for (int i = 0; i < kCount; ++i) {
        server.answer("/item/" + std::to_string(i), {.body = "item " + std::to_string(i), .delay = std::chrono::milliseconds(50)});
    }
    HttpClient client;

    auto first = startMany(client, server, kCount);
    // Downloads count as active straight after get(), before any poll.
    EXPECT_EQ(client.activeTransfers(), static_cast<size_t>(kCount));
    ASSERT_TRUE(pollUntil(client, [&] { return allDone(first); }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(first[i]->error(), "");
        EXPECT_EQ(first[i]->text(), "item " + std::to_string(i));
    }
    // How many connections the client opens is left to it, as long as it is more than one. The
    // second batch of 50 must then manage with those already open.
    EXPECT_GT(server.mostOpenConnections(), 1);
    const int opened = server.connectionsAccepted();
    EXPECT_EQ(client.connectionsOpened(), opened);

    auto second = startMany(client, server, kCount);
    ASSERT_TRUE(pollUntil(client, [&] { return allDone(second); }));
    for (const auto& download : second) EXPECT_EQ(download->error(), "");
    EXPECT_EQ(server.connectionsAccepted(), opened);
    EXPECT_EQ(client.activeTransfers(), 0u);
}

}  // namespace
}  // namespace vx
