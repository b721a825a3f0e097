// The ad network endpoint: filled and unfilled loads per ad unit, the unit's delay, the
// portrait and landscape pictures, the fill rate, and the generic faults on top.
#include "server/AdNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServerFixture.h"

namespace vx::server::test {
namespace {

// Serves a default app with three ad units: one that fills after a delay, one that fills half of
// its loads and one that never fills.
class AdNetworkTest : public ServerFixture {
protected:
    // The ad units are added to the fixture's default app, so the rest of its content stays as it
    // is.
    void SetUp() override {
        ServerFixture::SetUp();
        nlohmann::json content = fixtureDefaultApp();
        content["adnetwork"] = nlohmann::json::parse(R"({
          "units": {
            "u/full": {"fill_rate": 1, "delay_ms": 300, "picture": "adnetwork/p.jpg",
                       "picture_landscape": "adnetwork/l.jpg", "seconds": 6, "title": "Sky", "click": "market://x"},
            "u/half": {"fill_rate": 0.5, "failure": "No fill today"},
            "u/never": {"fill_rate": 0, "failure": "Internal error"}
          }
        })");
        writeApp("default", content);
    }
    // Sends one load and parses the reply as JSON. It suits units without a delay: for "u/full" it
    // would block, because the server's clock has to be advanced while the request is waiting.
    nlohmann::json load(FormFields more) {
        FormFields form = appForm("com.t.app", std::move(more));
        return nlohmann::json::parse(client_.post(url("/adnetwork/load"), form).body);
    }
};

TEST_F(AdNetworkTest, AFilledLoadNamesTheAdvertisementAfterTheUnitsDelay) {
    // The server's clock moves only when the test moves it: each reply waits for the unit's
    // 300 ms and not a millisecond less.
    auto delayedLoad = [&](FormFields more) {
        nlohmann::json ad;
        // Written by the loading thread and read by the test while that thread is still running,
        // hence atomic. The reply itself needs no such care, as it is read only after the join.
        std::atomic<bool> answered{false};
        // Counted before the request goes out, so that the second call waits for its own event and
        // does not take the first call's for it.
        const size_t before = events("/adnetwork/load").size();
        std::thread loading([&] {
            HttpClient client;
            ad = nlohmann::json::parse(client.post(url("/adnetwork/load"), appForm("com.t.app", more)).body);
            answered = true;
        });
        while (events("/adnetwork/load").size() == before) std::this_thread::yield();
        // The clock may move only after the request has been logged. Time advanced earlier would
        // not count towards the delay, and the reply would never come.
        clock_->advance(std::chrono::milliseconds(299));
        // A full exchange with the server while the load is pending shows that it still answers
        // others, and gives a reply sent too early the chance to arrive before the check below.
        EXPECT_EQ(client_.get(url("/health")).body, "OK");
        EXPECT_FALSE(answered);
        clock_->advance(std::chrono::milliseconds(1));
        loading.join();
        return ad;
    };
    const nlohmann::json ad = delayedLoad({{"ad_unit", "u/full"}, {"load", "4"}, {"orientation", "portrait"}});
    EXPECT_EQ(ad["fill"], true);
    // The id joins the ad unit and the load number sent with the request, here "u/full" and 4.
    EXPECT_EQ(ad["ad_id"], "u/full#4");
    EXPECT_EQ(ad["picture"], url("/android/ad/adnetwork/p.jpg"));
    EXPECT_EQ(ad["seconds"], 6);
    EXPECT_EQ(ad["title"], "Sky");
    EXPECT_EQ(ad["click"], "market://x");
    EXPECT_EQ(delayedLoad({{"ad_unit", "u/full"}, {"orientation", "landscape"}})["picture"],
              url("/android/ad/adnetwork/l.jpg"));
}

TEST_F(AdNetworkTest, UnfilledLoadsCarryTheUnitsMessage) {
    struct Case {
        FormFields fields;
        bool fill;
        const char* error;
    };
    // At a rate of 0.5 the first load fills and the second does not. A load number that can't be
    // read behaves like the first, and a missing ad unit gets the same message as an unknown one.
    const Case cases[] = {{{{"ad_unit", "u/never"}}, false, "Internal error"},
                          {{{"ad_unit", "u/half"}, {"load", "1"}}, true, ""},
                          {{{"ad_unit", "u/half"}, {"load", "2"}}, false, "No fill today"},
                          {{{"ad_unit", "u/half"}, {"load", "junk"}}, true, ""},
                          {{{"ad_unit", "u/unknown"}}, false, "Invalid ad unit"},
                          {{}, false, "Invalid ad unit"}};
    for (const Case& c : cases) {
        const nlohmann::json reply = load(c.fields);
        EXPECT_EQ(reply["fill"], c.fill) << reply.dump();
        if (!c.fill) {
            EXPECT_EQ(reply["error"], c.error);
        }
    }
}

TEST_F(AdNetworkTest, FillRateFillsThatShareOfLoadsStartingWithTheFirst) {
    EXPECT_TRUE(adLoadFills(0.5, 1));
    EXPECT_FALSE(adLoadFills(0.5, 2));
    EXPECT_TRUE(adLoadFills(0.5, 3));
    EXPECT_FALSE(adLoadFills(0, 1));
    EXPECT_TRUE(adLoadFills(1, 99));
    // Over 100 loads a rate of 0.75 must give exactly 75 fills, since the choice follows from the
    // load number and not from chance.
    int filled = 0;
    for (int n = 1; n <= 100; ++n) filled += adLoadFills(0.75, n);
    EXPECT_EQ(filled, 75);
}

TEST_F(AdNetworkTest, EveryLoadIsLoggedWithItsExtrasAndTheFaultsApply) {
    load({{"ad_unit", "u/half"}, {"load", "1"}, {"child_directed", "true"}, {"extra:max_ad_content_rating", "G"}});
    const auto logged = events("/adnetwork/load");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(fieldValue(logged[0].fields, "child_directed"), "true");
    // The extra is logged under its full key, with the "extra:" prefix still in place.
    EXPECT_EQ(fieldValue(logged[0].fields, "extra:max_ad_content_rating"), "G");

    nlohmann::json content = fixtureDefaultApp();
    // Replaces the whole section with a unit that has no delay, so the request below returns
    // without the clock being moved. The unit would always fill, which shows that the configured
    // fault takes precedence.
    content["adnetwork"] = {{"units", {{"u/full", {{"fill_rate", 1}}}}}};
    content["faults"]["/adnetwork/load"] = {{"status", 500}, {"reply", "broken"}};
    writeApp("default", content);
    // Posts directly instead of through load(), because "broken" is not JSON and parsing it would
    // throw.
    const HttpResult reply = client_.post(url("/adnetwork/load"), appForm("com.t.app", {{"ad_unit", "u/full"}}));
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, "broken");
}

}  // namespace
}  // namespace vx::server::test
