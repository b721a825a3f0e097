// Faults named in the content: delay, status, reply override and HTTP redirect, per path.
#include "ServerFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace vx::server::test {
namespace {

using FaultInjectionTest = ServerFixture;

const std::string kOrder = "/android/ad/videoad/videoad_quorvel_android.pl";

TEST_F(FaultInjectionTest, StatusKeepsTheReply) {
    // Only the status is named, so the body must still be the path's ordinary reply.
    addFault(kOrder, {{"status", 503}});
    const HttpResult result = client_.post(url(kOrder), appForm("a"));
    EXPECT_EQ(result.status, 503);
    EXPECT_EQ(result.body, "gap:30,admobinterstitial");
}

TEST_F(FaultInjectionTest, ReplyOverrides) {
    struct Case {
        // "{base}" in a reply stands for the server's own URL.
        const char* reply;
        // Null marks the case whose text contains the server's URL, which is known only at run
        // time and is put together at the comparison.
        const char* expected;
    };
    for (const Case& c : {Case{"Not Found", "Not Found"}, Case{"x", "x"}, Case{"", ""},
                          Case{"{base}/android/ad/quit/more_apps.pl?second", nullptr}}) {
        // Sets the fault for the same path again on each pass; the newest reply has to win over
        // the one before.
        addFault(kOrder, {{"reply", c.reply}});
        const HttpResult result = client_.post(url(kOrder), appForm("a"));
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.body,
                  c.expected ? std::string(c.expected) : server_->url() + "/android/ad/quit/more_apps.pl?second");
    }
}

TEST_F(FaultInjectionTest, HttpRedirectSendsLocation) {
    // With no redirect_status the answer is a 302. The client does not follow redirects, so the
    // test sees the status and target themselves.
    addFault(kOrder, {{"redirect", "{base}/health"}});
    HttpResult result = client_.post(url(kOrder), appForm("a"));
    EXPECT_EQ(result.status, 302);
    EXPECT_EQ(result.location, server_->url() + "/health");

    addFault(kOrder, {{"redirect", "https://elsewhere.test/x"}, {"redirect_status", 301}});
    result = client_.post(url(kOrder), appForm("a"));
    EXPECT_EQ(result.status, 301);
    EXPECT_EQ(result.location, "https://elsewhere.test/x");
}

TEST_F(FaultInjectionTest, FaultAppliesToItsAppAndPathOnly) {
    // The last argument limits the fault to one app. The requests below change first the app, then
    // the path, and each change alone must avoid the 500.
    addFault(kOrder, {{"status", 500}}, "com.t.faulty");
    EXPECT_EQ(client_.post(url(kOrder), appForm("com.t.faulty")).status, 500);
    EXPECT_EQ(client_.post(url(kOrder), appForm("com.t.fine")).status, 200);
    EXPECT_EQ(client_.post(url("/android/ad/videoad/adnw_quorvel.pl"), appForm("com.t.faulty")).status, 200);
}

TEST_F(FaultInjectionTest, PicturePathsCanFail) {
    addFault("/android/ad/appspot/com.t.a.png", {{"status", 404}, {"reply", "Not Found"}});
    const HttpResult result = client_.get(url("/android/ad/appspot/com.t.a.png"));
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.body, "Not Found");
}

TEST_F(FaultInjectionTest, DelayHoldsTheReplyButNotTheServer) {
    constexpr int kDelayMs = 3000;
    addFault(kOrder, {{"delay_ms", kDelayMs}});
    std::atomic<bool> delayedDone{false};
    std::thread delayed([&] {
        // A client of its own, because client_ is in use on the test thread while this request is
        // still waiting.
        HttpClient client;
        EXPECT_EQ(client.post(url(kOrder), appForm("a")).body, "gap:30,admobinterstitial");
        delayedDone = true;
    });
    // The server runs one event-loop thread here: these answers prove the delay waits on a timer.
    while (events(kOrder).empty()) std::this_thread::yield();
    EXPECT_EQ(client_.post(url("/android/ad/pread/age_gate.pl"), appForm("a")).body, "OK");
    // Stops at 2999 ms, one short of the delay. The round trip that follows gives the server a
    // chance to act on the new time before the reply is checked to be still held.
    clock_->advance(std::chrono::milliseconds(kDelayMs - 1));
    EXPECT_EQ(client_.post(url("/android/ad/pread/age_gate.pl"), appForm("a")).body, "OK");
    EXPECT_FALSE(delayedDone);
    clock_->advance(std::chrono::milliseconds(1));
    // Returns only when the held request has ended, so the flag is settled before it is read; the
    // client's 20 second time-out bounds the wait.
    delayed.join();
    EXPECT_TRUE(delayedDone);
}

}  // namespace
}  // namespace vx::server::test
