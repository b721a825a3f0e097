// The mobile-ads stand-in against the ad network of the in-process server: loads and their
// failures, the full-screen advertisement over the paused app, the two close orders, the
// rewarded video, clicks and the misbehaviour switches.
#include "engine/sdk/MobileAds.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/gfx/Renderer.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/RewardBasedVideoAd.h"
#include "engine/time/Time.h"
#include "tests/ads/AdsFixture.h"
#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

using sdk::AdCloseOrder;
using sdk::FullScreenAd;

// What an advertisement's events did, in the order they came, with the frame of each.
class EventLog : public Component {
public:
    // The handlers are tied to this component's lifeToken and end with it. Subscriptions add up,
    // so watching the same object twice would note each event twice.
    void watch(FullScreenAd& ad) {
        // Makes a handler for a fixed text. The text is copied into the handler because the
        // parameter is gone by the time the event fires.
        auto note = [this](std::string what) { return [this, what] { add(what); }; };
        ad.events.loaded.add(lifeToken(), note("loaded"));
        ad.events.failedToLoad.add(lifeToken(), [this](const std::string& m) { add("failed: " + m); });
        ad.events.opening.add(lifeToken(), note("opening"));
        ad.events.closed.add(lifeToken(), note("closed"));
        ad.events.leavingApplication.add(lifeToken(), note("leaving"));
    }
    // Goes into the same list as the advertisement's events, so their order can be compared.
    void onApplicationPause(bool paused) override { add(paused ? "pause" : "resume"); }
    // entries and frames grow together, and index i in both means the same event. A test that
    // reads frames has to clear both lists, not just entries.
    void add(const std::string& what) {
        entries.push_back(what);
        frames.push_back(world().time().frameCount());
    }
    bool has(const std::string& what) const { return std::find(entries.begin(), entries.end(), what) != entries.end(); }
    size_t count(const std::string& what) const { return std::count(entries.begin(), entries.end(), what); }
    std::vector<std::string> entries;
    std::vector<uint64_t> frames;
};

class MobileAdsTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        log_ = &w_->createObject("probe").addComponent<EventLog>();
        counter_ = &log_->object().addComponent<UpdateCounter>();
    }

    // Subscribes before loading so that no event is missed, and leaves "loaded" in the log, which
    // is why several tests clear the entries afterwards. The check is not fatal, so an
    // advertisement that failed to load is returned all the same.
    std::shared_ptr<sdk::InterstitialAd> loaded(const std::string& unit = kInterstitialUnit) {
        auto ad = sdk::InterstitialAd::create(w_.world(), unit);
        log_->watch(*ad);
        ad->loadAd(sdk::AdRequestBuilder().build());
        // Waits on state() rather than isLoaded(), which stays false for a loaded advertisement
        // while another one covers the screen.
        EXPECT_TRUE(runPacedUntil([&] { return ad->state() == FullScreenAd::State::Loaded; }))
            << "the advertisement never loaded";
        return ad;
    }

    // Shows the advertisement and lets its countdown run out.
    void showAndWait(FullScreenAd& ad) {
        ad.show();
        w_.runFrames(2);
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_TRUE(sdk_->overlay());
        while (!sdk_->overlay()->finished()) w_.runFrames(1);
        w_.runFrames(1);
    }

    EventLog* log_ = nullptr;
    UpdateCounter* counter_ = nullptr;
};

TEST_F(MobileAdsTest, LoadAsksTheNetworkWithTheRequestsExtrasAndTag) {
    auto ad = sdk::InterstitialAd::create(w_.world(), kInterstitialUnit);
    log_->watch(*ad);
    // The same extra is set twice and the later value wins, so only "T" is sent.
    ad->loadAd(sdk::AdRequestBuilder()
                   .addExtra("max_ad_content_rating", "PG")
                   .addExtra("max_ad_content_rating", "T")
                   .tagForChildDirectedTreatment(true)
                   .addTestDevice("device-1")
                   .build());
    // The answer comes over the network in later frames, so nothing can be loaded right after the
    // call.
    EXPECT_FALSE(ad->isLoaded());
    ASSERT_TRUE(runPacedUntil([&] { return ad->isLoaded(); }));
    EXPECT_EQ(log_->entries, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(ad->creative());
    EXPECT_EQ(ad->creative()->title, "Test ad");
    ASSERT_TRUE(ad->creative()->picture);
    EXPECT_EQ(ad->creative()->picture->width(), 16) << "the portrait picture for a portrait screen";

    const auto sent = received("/adnetwork/load");
    ASSERT_EQ(sent.size(), 1u);
    // The whole form is compared, so a field too many fails as well as a missing one. Extras
    // travel under an "extra:" prefix, which keeps them apart from the network's own fields.
    const server::FormFields expected{{"app_id", ""},
                                      {"ad_unit", kInterstitialUnit},
                                      {"format", "interstitial"},
                                      {"load", "1"},
                                      {"orientation", "portrait"},
                                      {"child_directed", "true"},
                                      {"test_device", "device-1"},
                                      {"extra:max_ad_content_rating", "T"}};
    EXPECT_EQ(sent[0].fields, expected);
}

// One way for a load to fail. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct LoadFailureCase {
    const char* name;
    nlohmann::json content;  // laid over the test content
    const char* unit;
    bool offline;
    const char* message;  // the start of the failure message
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const LoadFailureCase& c, std::ostream* os) { *os << c.name; }

class LoadFailure : public MobileAdsTest, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailure, EndsWithOneFailedEventAndNoAdvertisement) {
    const LoadFailureCase& c = GetParam();
    writeContent(c.content);
    net_->client().setOffline(c.offline);
    auto ad = sdk::InterstitialAd::create(w_.world(), c.unit);
    log_->watch(*ad);
    ad->loadAd(sdk::AdRequestBuilder().build());
    ASSERT_TRUE(runPacedUntil([&] { return !log_->entries.empty(); }));
    // Runs on for a while after the first event, so that a second event for the same failure would
    // be caught.
    runPacedFor(0.2);
    ASSERT_EQ(log_->entries.size(), 1u) << "one event per failed load";
    // rfind with position 0 can match only at the start, so this checks a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(log_->entries[0].rfind(std::string("failed: ") + c.message, 0), 0u) << log_->entries[0];
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(ad->state(), FullScreenAd::State::Idle);
}

// An empty patch, for cases whose failure comes from the unit or from being offline and not from
// changed content.
const nlohmann::json kNoChange = nlohmann::json::object();
constexpr const char* kUnit = AdsFixture::kInterstitialUnit;

// Each patch follows the nesting of the test content down to the one value it changes. In
// ServerError, for example, faults, then the path, then status 503 makes the load answer with 503,
// and the message must start with "Network Error: 503". In PictureMissing the load itself is
// answered and only the picture that follows gives a 404, which must still fail the whole load.
INSTANTIATE_TEST_SUITE_P(
    Network, LoadFailure,
    ::testing::Values(
        LoadFailureCase{"NoFillWithTheUnitsMessage", kNoChange, "t/broken", false, "Internal error"},
        LoadFailureCase{"UnknownUnit", kNoChange, "t/nobody", false, "Invalid ad unit"},
        LoadFailureCase{"JunkReply", {{"faults", {{"/adnetwork/load", {{"reply", "<html>oops"}}}}}}, kUnit,
                        false, "Internal error: the ad network's reply is no answer"},
        LoadFailureCase{"ServerError", {{"faults", {{"/adnetwork/load", {{"status", 503}}}}}}, kUnit, false,
                        "Network Error: 503"},
        LoadFailureCase{"PictureMissing", {{"adnetwork", {{"units", {{kUnit, {{"picture", "adnetwork/none.png"}}}}}}}},
                        kUnit, false, "Network Error: advertisement picture: 404"},
        LoadFailureCase{"AbsurdLength", {{"adnetwork", {{"units", {{kUnit, {{"seconds", -3}}}}}}}},
                        kUnit, false, "Internal error: the advertisement's length"},
        LoadFailureCase{"Offline", kNoChange, kUnit, true, "Network Error"}),
    [](const ::testing::TestParamInfo<LoadFailureCase>& info) { return std::string(info.param.name); });

TEST_F(MobileAdsTest, ALoadSlowerThanTheTimeLimitFails) {
    sdk_->settings.loadTimeLimit = 0.3;
    // The reply is held back for 1.5 s, well past the limit of 0.3, and the wait below gives up
    // after 1. The failure can therefore come only from the limit and not from the late reply.
    addFault("/adnetwork/load", {{"delay_ms", 1500}});
    auto ad = sdk::InterstitialAd::create(w_.world(), kInterstitialUnit);
    log_->watch(*ad);
    ad->loadAd(sdk::AdRequestBuilder().build());
    ASSERT_TRUE(runPacedUntil([&] { return !log_->entries.empty(); }, 1));
    EXPECT_EQ(log_->entries[0], "failed: Network Error: timed out");
}

TEST_F(MobileAdsTest, ShowCoversTheAppWhichCountsAsPausedUntilClosed) {
    auto ad = loaded();
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "taken for the screen";
    w_.runFrames(1);  // the advertisement comes up at the end of the frame
    EXPECT_TRUE(w_->suspended());
    EXPECT_TRUE(w_->platform().paused());
    // Taken once the app is suspended, so any later increase would be an update that ran behind
    // the advertisement.
    const int updatesBefore = counter_->updates;
    w_.runFrames(10);
    EXPECT_EQ(counter_->updates, updatesBefore) << "no component runs while the advertisement is up";
    EXPECT_TRUE(log_->has("opening"));
    // Components get no updates now, but they have been told about the pause, and exactly once.
    EXPECT_EQ(counter_->pauses, std::vector<bool>{true});

    // The overlay: picture, title and the countdown; no close button yet.
    const GuiDisplayList& drawn = sdk_->overlayList();
    bool picture = false, title = false;
    // Picture and title may come in different commands and in any order, so the results are
    // gathered over the whole list.
    for (const GuiCommand& c : drawn) {
        picture |= c.texture == ad->creative()->picture;
        title |= c.text == "Test ad";
    }
    EXPECT_TRUE(picture);
    EXPECT_TRUE(title);
    EXPECT_FALSE(sdk_->overlay()->closable());
    // Asked for too early, the close is ignored rather than remembered.
    sdk_->closeAd();
    EXPECT_TRUE(sdk_->overlay()) << "an interstitial stays until its countdown has run out";

    auto second = loaded(kAdxUnit);  // loads go on while the app is paused
    EXPECT_FALSE(second->isLoaded()) << "nothing can be shown over the advertisement on screen";

    while (!sdk_->overlay()->closable()) w_.runFrames(1);
    w_.runFrames(1);
    // Taken only once the advertisement is closable, as there is no close button before that. The
    // tap goes to the middle of the button.
    const Rect close = sdk_->overlay()->closeRect();
    w_.tap({close.x + close.width / 2, close.y + close.height / 2});
    w_.runFrames(3);
    EXPECT_FALSE(sdk_->covering());
    EXPECT_FALSE(w_->suspended());
    // One pause and one resume, although a second advertisement was loaded in between.
    EXPECT_EQ(counter_->pauses, (std::vector<bool>{true, false}));
    EXPECT_GT(counter_->updates, updatesBefore);
    EXPECT_EQ(ad->state(), FullScreenAd::State::Shown);
    // The second advertisement can be shown now without another load; it was only held back by the
    // one on screen.
    EXPECT_TRUE(second->isLoaded());
}

// The sequence lists each event with its distance in frames from the close, so "closed@1" means
// the first frame after it.
struct CloseOrderCase {
    const char* name;
    AdCloseOrder order;
    int closedDelayFrames;
    std::vector<std::string> sequence;  // what follows the tap on the close button, frame by frame
};

void PrintTo(const CloseOrderCase& c, std::ostream* os) { *os << c.name; }

class CloseOrder : public MobileAdsTest, public ::testing::WithParamInterface<CloseOrderCase> {};

TEST_P(CloseOrder, ClosedAndResumeComeInTheSetOrder) {
    const CloseOrderCase& c = GetParam();
    sdk_->settings.closeOrder = c.order;
    sdk_->settings.quirks.closedDelayFrames = c.closedDelayFrames;
    auto ad = loaded();
    showAndWait(*ad);
    log_->entries.clear();
    // Cleared together with the entries, because the loop below reads both lists by the same
    // index.
    log_->frames.clear();
    // The number of the frame run on the next line. closeAd comes after that frame, so whatever
    // happens in the frame following it gets "@1".
    const uint64_t closeFrame = w_->time().frameCount() + 1;
    w_->frame();
    sdk_->closeAd();
    // The latest event expected is at frame 4 with a delay of 3, where 7 frames are run, which
    // leaves room to notice an event too many.
    w_.runFrames(c.closedDelayFrames + 4);
    std::vector<std::string> seen;
    for (size_t i = 0; i < log_->entries.size(); ++i)
        seen.push_back(log_->entries[i] + "@" + std::to_string(log_->frames[i] - closeFrame));
    EXPECT_EQ(seen, c.sequence);
}

// With ResumeFirst the delay counts from the resume: 0 puts both events into frame 1, and 3 puts
// closed into frame 1 + 3 = 4. With ClosedFirst the app resumes one frame after the event.
INSTANTIATE_TEST_SUITE_P(
    Orders, CloseOrder,
    ::testing::Values(CloseOrderCase{"ClosedFirst", AdCloseOrder::ClosedFirst, 1, {"closed@1", "resume@2"}},
                      CloseOrderCase{"ResumeFirstThenClosedAtOnce", AdCloseOrder::ResumeFirst, 0,
                                     {"resume@1", "closed@1"}},
                      CloseOrderCase{"ResumeFirstThenClosedLate", AdCloseOrder::ResumeFirst, 3,
                                     {"resume@1", "closed@4"}}),
    [](const ::testing::TestParamInfo<CloseOrderCase>& info) { return std::string(info.param.name); });

// Remembers which texture each GUI list handed to it shows first, in the order they came.
class GuiListOrder final : public Renderer {
public:
    // Only a reference to the caller's vector is kept, so the vector has to be alive for every
    // frame drawn with this renderer.
    explicit GuiListOrder(std::vector<const Texture*>& seen) : seen_(seen) {}
    const char* name() const override { return "gui order"; }
    void beginFrame(int, int, Color) override {}
    void endFrame() override {}
    bool readPixels(Texture&) override { return false; }
    // Commands without a texture, such as plain text, are skipped. The raw pointers serve for
    // comparison only and keep no texture alive.
    void drawGui(const GuiDisplayList& list) override {
        for (const GuiCommand& c : list)
            if (c.texture) seen_.push_back(c.texture.get());
    }

private:
    std::vector<const Texture*>& seen_;
};

TEST_F(MobileAdsTest, TheAdvertisementLiesOverCanvasesDrawnOverTheGui) {
    Canvas& menu = makeCanvas(w_, "Menu", 5);
    // Puts the canvas above the ordinary GUI, the highest place the app's own drawing takes in
    // this test; the advertisement still has to come after it.
    menu.overGui = true;
    auto button = std::make_shared<Texture>(4, 4);
    makeBox(w_, menu.object(), "Button", {0, 0, 100, 100}).addComponent<UiImage>().texture = button;
    auto ad = loaded();
    ad->show();
    w_.runFrames(2);
    ASSERT_TRUE(sdk_->overlay());
    std::vector<const Texture*> seen;
    // Put in place just before a single frame, so the list holds the draw order of that frame
    // alone.
    w_->setRenderer(std::make_unique<GuiListOrder>(seen));
    w_.runFrames(1);
    const auto buttonAt = std::find(seen.begin(), seen.end(), button.get());
    const auto adAt = std::find(seen.begin(), seen.end(), ad->creative()->picture.get());
    ASSERT_NE(buttonAt, seen.end());
    // Has to come before the comparison: for a picture that was not drawn, find gives end(), which
    // also lies behind the button and would pass.
    ASSERT_NE(adAt, seen.end());
    EXPECT_GT(adAt, buttonAt) << "the menu's button is drawn over the advertisement";
}

TEST_F(MobileAdsTest, RewardedVideoEarnsOnlyWhenWatchedToTheEnd) {
    sdk::RewardBasedVideoAd& video = sdk::RewardBasedVideoAd::Instance(w_.world());
    EXPECT_EQ(&video, &sdk::RewardBasedVideoAd::Instance(w_.world())) << "one shared object";
    // Called once, outside the loop: the same object serves all rounds, and watching it again
    // would double the entries.
    log_->watch(video);
    // Added here because watch covers only the events that full-screen advertisements share.
    video.rewarded.add(log_->lifeToken(), [this] { log_->add("rewarded"); });

    struct Case {
        bool watchToEnd;
        bool rewardAfterClosed;
        std::vector<std::string> events;
    };
    // The reward depends on watching to the end, while the switch only moves it behind closed. The
    // last round leaves early and must end without a reward.
    const Case cases[] = {{true, false, {"opening", "rewarded", "closed"}},
                          {true, true, {"opening", "closed", "rewarded"}},
                          {false, false, {"opening", "closed"}}};
    for (const Case& c : cases) {
        sdk_->settings.quirks.rewardAfterClosed = c.rewardAfterClosed;
        video.loadAd(sdk::AdRequestBuilder().build(), kRewardedUnit);
        ASSERT_TRUE(runPacedUntil([&] { return video.isLoaded(); }));
        // Removes the "loaded" of this round, which would otherwise stand in front of the expected
        // events.
        log_->entries.clear();
        video.show();
        w_.runFrames(2);
        ASSERT_TRUE(sdk_->overlay());
        EXPECT_TRUE(sdk_->overlay()->closable()) << "a rewarded video may be left at any time";
        if (c.watchToEnd)
            while (!sdk_->overlay()->finished()) w_.runFrames(1);
        w_.runFrames(2);
        sdk_->closeAd();
        w_.runFrames(4);
        std::vector<std::string> events;
        // Pause and resume are left out, as their place relative to closed is the subject of the
        // CloseOrder tests.
        for (const std::string& e : log_->entries)
            if (e != "pause" && e != "resume") events.push_back(e);
        EXPECT_EQ(events, c.events) << "watched to the end: " << c.watchToEnd;
    }
}

TEST_F(MobileAdsTest, ClickOpensTheAdvertisedLinkAndLeavesTheApplication) {
    auto ad = loaded();
    ad->show();
    w_.runFrames(2);
    // The tap goes to the middle of the advertisement itself, which counts as a click on it and
    // not as a close.
    const Rect card = sdk_->overlay()->adRect();
    w_.tap({card.x + card.width / 2, card.y + card.height / 2});
    // (-1, -1) is a pointer outside the screen: the tap was kept from the app's GUI.
    EXPECT_EQ(w_->gui().pointer(), (Vec2{-1, -1})) << "the app's GUI under the advertisement saw the tap";
    w_.runFrames(1);
    EXPECT_TRUE(log_->has("leaving"));
    ASSERT_FALSE(w_->platform().openedUrls.empty());
    EXPECT_EQ(w_->platform().openedUrls.back(), "market://details?id=com.t.ad");
    EXPECT_TRUE(sdk_->overlay()) << "the advertisement stays up";
}

TEST_F(MobileAdsTest, AViewerAutopilotClosesOnceTheCountdownHasRunOut) {
    sdk_->settings.viewerAutopilot = true;
    auto ad = loaded();
    ad->show();
    // Nothing here taps or calls closeAd, so only the autopilot can end the advertisement.
    EXPECT_TRUE(runPacedUntil([&] { return !sdk_->covering(); }, 3));
    EXPECT_TRUE(log_->has("closed"));
}

TEST_F(MobileAdsTest, TheViewerAutopilotTapsAgainWhenATapMissed) {
    sdk_->settings.viewerAutopilot = true;
    auto ad = loaded();
    ad->show();
    // The screen turns every frame for a while: each tap's down and up land apart and miss.
    runPacedUntil([&] {
        // Swapping width and height moves the close button between a tap's down and up. The
        // condition stays false on purpose, so the turning lasts the full 2.5 and the result of
        // the wait is not used.
        std::swap(w_->platform().screenWidth, w_->platform().screenHeight);
        return false;
    }, 2.5);
    ASSERT_TRUE(sdk_->covering()) << "the turning screen let no tap through";
    // The screen now holds still. An autopilot that tapped only once would have used up its tap
    // and would never close.
    EXPECT_TRUE(runPacedUntil([&] { return !sdk_->covering(); }, 3));
}

// Each switch is tried with a fresh advertisement through load, show and close. The plain round
// comes first as the measure: one closed event and a covered screen.
TEST_F(MobileAdsTest, MisbehaviourSwitches) {
    struct Case {
        const char* name;
        sdk::SdkQuirks quirks;
        size_t closedEvents;
        bool comesOnScreen;
    };
    sdk::SdkQuirks none, noClosed, twice, stall;
    noClosed.noClosedEvent = true;
    twice.closedTwice = true;
    stall.stallOnShow = true;
    // With stall the advertisement never reaches the screen, so there is nothing to close and no
    // closed event. Without the closed event the screen is still covered and the close goes
    // through; only the notice is missing.
    const Case cases[] = {{"plain", none, 1, true}, {"no closed", noClosed, 0, true}, {"closed twice", twice, 2, true},
                          {"stall", stall, 0, false}};
    for (const Case& c : cases) {
        sdk_->settings.quirks = c.quirks;
        auto ad = loaded();
        log_->entries.clear();
        ad->show();
        w_.runFrames(2);
        EXPECT_EQ(sdk_->covering(), c.comesOnScreen) << c.name;
        if (c.comesOnScreen) {
            while (!sdk_->overlay()->finished()) w_.runFrames(1);
            sdk_->closeAd();
        }
        // Gives a second closed event time to arrive before the events are counted.
        w_.runFrames(6);
        EXPECT_EQ(log_->count("closed"), c.closedEvents) << c.name;
        // An advertisement is used up by show, even when it never came on screen or never reported
        // its end.
        EXPECT_FALSE(ad->isLoaded()) << c.name;
        // Keeps a round's leftovers, above all the stalled advertisement, from writing into the
        // log of the next round.
        ad->destroy();
    }
}

TEST_F(MobileAdsTest, ADestroyedAdvertisementIsSilent) {
    auto ad = sdk::InterstitialAd::create(w_.world(), kInterstitialUnit);
    log_->watch(*ad);
    ad->loadAd(sdk::AdRequestBuilder().build());
    // Destroyed while the load is still under way, so an answer that arrives later must not raise
    // an event.
    ad->destroy();
    runPacedFor(0.5);
    EXPECT_TRUE(log_->entries.empty());
    ad->loadAd(sdk::AdRequestBuilder().build());
    runPacedFor(0.3);
    EXPECT_FALSE(ad->isLoaded());
    // The first request may or may not have left before destroy, so one is allowed; a second could
    // only come from the load after it.
    EXPECT_TRUE(received("/adnetwork/load").size() <= 1u) << "a destroyed object loads nothing more";
}

TEST_F(MobileAdsTest, HandlersOfAGoneOwnerAreNotCalled) {
    sdk::RewardBasedVideoAd& video = sdk::RewardBasedVideoAd::Instance(w_.world());
    int calls = 0;
    SceneObject& owner = w_->createObject("short-lived");
    // Serves only as an owner whose lifeToken ends when the object is destroyed.
    Component& c = owner.addComponent<UpdateCounter>();
    video.events.failedToLoad.add(c.lifeToken(), [&](const std::string&) { ++calls; });
    video.events.failedToLoad.add(c.lifeToken(), [&](const std::string&) { ++calls; });
    video.loadAd(sdk::AdRequestBuilder().build(), kBrokenUnit);
    // Both handlers belong to the same event, so once the first call is seen the count must
    // already be 2.
    ASSERT_TRUE(runPacedUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 2) << "subscriptions add up";
    w_->destroy(&owner);
    // The destruction needs a frame to take effect before the next load.
    w_.runFrames(1);
    // This unit fails again, so the event does fire, and the count stays at 2 only because the
    // handlers are gone.
    video.loadAd(sdk::AdRequestBuilder().build(), kBrokenUnit);
    runPacedFor(0.5);
    EXPECT_EQ(calls, 2);
    // Handlers of a gone owner are removed from the event, not merely skipped, so the shared
    // object does not gather dead ones over time.
    EXPECT_EQ(video.events.failedToLoad.size(), 0u);
}

}  // namespace
}  // namespace vx::test
