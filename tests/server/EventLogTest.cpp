// Every POST to a known path reaches the event store with its endpoint, query, time and every
// form field; POSTs to unknown paths are answered but not stored.
#include "ServerFixture.h"

#include <chrono>
#include <set>
#include <thread>

namespace vx::server::test {
namespace {

using EventLogTest = ServerFixture;

// Stores one POST and compares each part of the resulting event with what was sent, down to the
// time on the fixture's clock.
TEST_F(EventLogTest, PostIsStoredWithAllFieldsInOrder) {
    // Moves the clock off its starting value, so the time check at the end cannot pass on an event
    // stamped with the time the fixture began.
    clock_->advance(std::chrono::milliseconds(1234));
    // The pre-roll redirect sends "pl" twice; values carry spaces, "&", "=" and non-ASCII text.
    const FormFields fields =
        appForm("com.t.log", {{"pl", "y"}, {"pl", "y"}, {"feedback", "a&b=c d \xC3\xA9"}, {"redirect_cache_id", ""}});
    // The query has no "=" and must be stored as it stands. It is not part of the endpoint: the
    // lookup below uses the bare path.
    client_.post(url("/android/ad/pread/redirect.pl?com.t.x_landscape"), fields);

    const std::vector<Event> stored = events("/android/ad/pread/redirect.pl");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].query, "com.t.x_landscape");
    // Compares the whole ordered list, so a dropped second "pl", a swapped pair or a value left
    // percent-encoded fails here.
    EXPECT_EQ(stored[0].fields, fields);
    EXPECT_EQ(stored[0].timeMs, clock_->epochMs());
}

TEST_F(EventLogTest, PostsToKnownPathsAreStoredAndOthersAreNot) {
    addFault("/t/own-path", {{"reply", "mine"}});
    client_.post(url("/android/ad/videoad/videoad_quorvel_android.pl"), appForm("a", {{"getPrioList", "y"}}));
    client_.post(url("/android/ad/videoad/adnw_quorvel.pl"), appForm("a", {{"ad_network", "admob"}}));
    EXPECT_EQ(client_.post(url("/android/ad/nothing.pl"), appForm("a")).status, 404);
    // Same directory as com.t.a.png, which is stored below: a matching directory does not make a
    // picture path known.
    EXPECT_EQ(client_.post(url("/android/ad/appspot/missing.png"), appForm("a")).status, 404);
    EXPECT_EQ(client_.post(url("/unknown/" + std::string(2000, 'x')), appForm("a")).status, 404);
    client_.post(url("/android/ad/appspot/com.t.a.png"), appForm("a"));
    EXPECT_EQ(client_.post(url("/t/own-path"), appForm("a")).body, "mine");
    client_.post(url("/health"), appForm("a"));
    client_.get(url("/android/ad/appspot/com.t.a.png"));
    client_.get(url("/health"));

    const std::vector<Event> stored = events("");
    std::vector<std::string> endpoints;
    for (const Event& event : stored) endpoints.push_back(event.endpoint);
    // One blocking client sends each request after the previous answer, so the stored order is
    // fixed and can be compared exactly.
    EXPECT_EQ(endpoints, (std::vector<std::string>{"/android/ad/videoad/videoad_quorvel_android.pl",
                                                   "/android/ad/videoad/adnw_quorvel.pl",
                                                   "/android/ad/appspot/com.t.a.png", "/t/own-path"}));
    EXPECT_EQ(fieldValue(stored[1].fields, "ad_network"), "admob");
    EXPECT_EQ(server_->events().count(), 4);
}

class LoadTest : public ServerFixture {
    int threads() const override { return 4; }
};

TEST_F(LoadTest, ConcurrentClientsLoseNoEvent) {
    constexpr int kClients = 16;
    constexpr int kPosts = 50;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([this, c] {
            // A curl easy handle must not be used by two threads at once, so each thread has its
            // own client instead of sharing client_.
            HttpClient client;
            for (int i = 0; i < kPosts; ++i) {
                const FormFields fields =
                    appForm("com.t.load", {{"client", std::to_string(c)}, {"n", std::to_string(i)}});
                const HttpResult result = client.post(url("/android/ad/videoad/adnw_quorvel.pl"), fields);
                EXPECT_EQ(result.body, "60");
            }
        });
    }
    for (std::thread& client : clients) client.join();

    const std::vector<Event> stored = events("/android/ad/videoad/adnw_quorvel.pl");
    std::set<std::pair<std::string, std::string>> seen;
    for (const Event& event : stored) {
        seen.emplace(fieldValue(event.fields, "client").value_or("?"), fieldValue(event.fields, "n").value_or("?"));
    }
    // Both sizes must be 16 * 50 = 800. The first catches a lost event, the second one stored
    // twice in place of another: 799 different pairs and one repeat give 800 stored but 799 seen.
    EXPECT_EQ(stored.size(), static_cast<std::size_t>(kClients * kPosts));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kClients * kPosts));
}

}  // namespace
}  // namespace vx::server::test
