// The show cycle end to end: a request, the order, the walk, the advertisement over the paused
// app, the way back in both close/resume orders, one answer per request, the gap, the
// watchdog, the rewarded video, the quit menu and banners kept away, the orientation watch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "tests/ads/player/PlayerFixture.h"

namespace vx::test {
namespace {

using sdk::AdCloseOrder;

// The start-up and the show cycles both ask at this path; only the start-up sends getPrioList.
constexpr const char* kOrderPath = "/android/ad/videoad/videoad_quorvel_android.pl";
constexpr const char* kPlayedPath = "/android/ad/videoad/adnw_quorvel.pl";

// The frames in which the app resumed.
class ResumeProbe : public Component {
public:
    // Pauses are ignored; only the frame number of each resume is kept, to be compared with the
    // frame of the answer.
    void onApplicationPause(bool paused) override {
        if (!paused) resumes.push_back(world().time().frameCount());
    }
    std::vector<uint64_t> resumes;
};

class ShowCycleTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        makeGlobal();
        probe_ = &w_->createObject("resume probe").addComponent<ResumeProbe>();
    }
    // Waits for the interstitial slot alone. The other slots may still be loading on return, so a
    // test that needs one of them waits for it itself.
    void readyPlayer(const std::function<void(AdPlayer&)>& configure = {}) {
        makePlayer(configure);
        ASSERT_TRUE(startedUp([&] { return interstitialLoaded(); }));
    }
    // The argument carries the requester's object, which is where the answer goes. The message
    // chooses the kind of request: the default is a normal one, "VorlaneShowVideoAdInstant" passes
    // over the gap, and "VorlaneShowVideoAdIncentive" asks for the rewarded video.
    void ask(Requester& r, const char* message = "VorlaneShowVideoAd") {
        w_->find("VorlaneVideoAds")->sendMessage(message, MessageArg{ref(r.object())});
    }
    // Counts the requests of show cycles only: the start-up request goes to the same path but
    // carries getPrioList, so it adds 0.
    size_t orderRequests() {
        size_t n = 0;
        for (const auto& e : received(kOrderPath)) n += !field(e, "getPrioList").has_value();
        return n;
    }

    ResumeProbe* probe_ = nullptr;
};

struct WayBackCase {
    const char* name;
    AdCloseOrder order;
    // Frames by which the SDK's closed event is late. It matters most with ResumeFirst, where 0
    // puts the event in the frame of the resume and 6 puts it well after the answer.
    int closedDelayFrames;
    bool noClosed;
    bool closedTwice;
    // 0 means the answer falls in the very frame of the resume, 1 in the frame after it.
    uint64_t answerFramesAfterResume;
};

void PrintTo(const WayBackCase& c, std::ostream* os) { *os << c.name; }

class WayBack : public ShowCycleTest, public ::testing::WithParamInterface<WayBackCase> {};

TEST_P(WayBack, OneAnswerTrueInTheFrameTheTwoPhaseShowGives) {
    const WayBackCase& c = GetParam();
    // The SDK's behaviour is set before the player exists, so the whole cycle runs under it.
    sdk_->settings.closeOrder = c.order;
    sdk_->settings.quirks.closedDelayFrames = c.closedDelayFrames;
    sdk_->settings.quirks.noClosedEvent = c.noClosed;
    sdk_->settings.quirks.closedTwice = c.closedTwice;
    readyPlayer();
    Requester& game = requester();
    ask(game);
    watchAndClose();
    ASSERT_TRUE(answered(game));
    // Half a second more gives a late or repeated closed event time to arrive; a second answer
    // caused by it would show up in the next check.
    runPacedFor(0.5);
    ASSERT_EQ(game.answers, std::vector<bool>{true}) << "exactly one answer";
    ASSERT_EQ(probe_->resumes.size(), 1u);
    // The subtraction is unsigned, so an answer given before the resume would wrap to a huge
    // number and fail as well.
    EXPECT_EQ(game.answerFrames[0] - probe_->resumes[0], c.answerFramesAfterResume);
    // Both flags must be down again, or the player would still count as being in a cycle.
    EXPECT_FALSE(player_->adStarted || player_->showingAd);
    EXPECT_FALSE(isAudioPaused(w_.world()));

    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].slot, "admobinterstitial");
    EXPECT_TRUE(records()[0].seen);
    EXPECT_TRUE(records()[0].finished);
    // The slot loads its next advertisement and the showing goes to the server over https.
    EXPECT_TRUE(runPacedUntil([&] { return interstitialLoaded(); }, 2));
    // The report travels over the network after the answer, so it is waited for rather than read
    // at once.
    ASSERT_TRUE(runPacedUntil([&] { return !received(kPlayedPath).empty(); }, 2));
    const auto played = received(kPlayedPath);
    EXPECT_EQ(field(played[0], "ad_network"), "admob");
    // An empty value still has to be present: a missing field would compare unequal to "". The
    // next check is the opposite case, where the field must not be there.
    EXPECT_EQ(field(played[0], "ad_id"), "");
    EXPECT_FALSE(field(played[0], "own_apps")) << "the log leaves this field out";
    EXPECT_EQ(field(played[0], "app_id"), "com.t.app");
    EXPECT_FALSE(analytics_->events().empty());
    EXPECT_EQ(analytics_->events().back(), (AnalyticsEvent{"interstitial", "ad_network", "admob"}));
}

// With ClosedFirst the closed event is already known at the resume, so the answer comes in that
// frame. With ResumeFirst only a closed event in the same frame does that; otherwise the answer
// comes one frame later, whether the event is 1 or 6 frames late or missing. A repeated event
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Orders, WayBack,
    ::testing::Values(WayBackCase{"ClosedFirst", AdCloseOrder::ClosedFirst, 1, false, false, 0},
                      WayBackCase{"ClosedFirstTwice", AdCloseOrder::ClosedFirst, 1, false, true, 0},
                      WayBackCase{"ClosedFirstButNoClosed", AdCloseOrder::ClosedFirst, 1, true, false, 1},
                      WayBackCase{"ResumeThenClosedAtOnce", AdCloseOrder::ResumeFirst, 0, false, false, 0},
                      WayBackCase{"ResumeThenClosedNextFrame", AdCloseOrder::ResumeFirst, 1, false, false, 1},
                      WayBackCase{"ResumeThenClosedLate", AdCloseOrder::ResumeFirst, 6, false, false, 1},
                      WayBackCase{"ResumeThenClosedTwice", AdCloseOrder::ResumeFirst, 1, false, true, 1},
                      WayBackCase{"ResumeButNoClosed", AdCloseOrder::ResumeFirst, 1, true, false, 1}),
    [](const ::testing::TestParamInfo<WayBackCase>& info) { return std::string(info.param.name); });

struct RewardCase {
    const char* name;
    AdCloseOrder order;
    int closedDelayFrames;
    // Makes the SDK give the reward after the closed event, so an answer settled at the closing
    // alone would be false for a video watched to its end.
    bool rewardAfterClosed;
    bool watchToEnd;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class Reward : public ShowCycleTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Reward, TheAnswerIsWhetherTheRewardWasEarned) {
    const RewardCase& c = GetParam();
    sdk_->settings.closeOrder = c.order;
    sdk_->settings.quirks.closedDelayFrames = c.closedDelayFrames;
    sdk_->settings.quirks.rewardAfterClosed = c.rewardAfterClosed;
    // The interstitial stands first in the order, so a rewarded request that merely took the first
    // loaded slot would be caught. The content is written before the player is made, because the
    // start-up already asks the server.
    writeContent({{"videoad", {{"order", {"admobinterstitial", "admobincentive"}}}}});
    makePlayer([](AdPlayer& p) { p.AdmobIncentiveActive = true; });
    ASSERT_TRUE(startedUp([&] { return player_->adMobIncentive && player_->adMobIncentive->isLoaded(); }));
    Requester& game = requester();
    ask(game, "VorlaneShowVideoAdIncentive");
    ASSERT_TRUE(runPacedUntil([&] { return sdk_->overlay() != nullptr; }, 3));
    EXPECT_EQ(sdk_->onScreenAd(), player_->adMobIncentive) << "the rewarded video, not the interstitial before it";
    // Without this wait the video is closed right after it came up. It still counts as seen, but
    // the answer and the record's rewarded flag must be false.
    if (c.watchToEnd) {
        ASSERT_TRUE(runPacedUntil([&] { return sdk_->overlay()->finished(); }, 3));
    }
    w_.runFrames(1);
    sdk_->closeAd();
    ASSERT_TRUE(answered(game));
    runPacedFor(0.3);
    EXPECT_EQ(game.answers, std::vector<bool>{c.watchToEnd});
    EXPECT_EQ(records()[0].rewarded, c.watchToEnd);
    EXPECT_TRUE(records()[0].seen);
}

// In AfterLateClosedResumeFirst the closed event is 8 frames late and the reward comes after it,
// and the answer must still be true. A rewarded request therefore cannot be settled one frame
// after the resume, as an interstitial is in ResumeThenClosedLate.
INSTANTIATE_TEST_SUITE_P(
    Rewards, Reward,
    ::testing::Values(RewardCase{"BeforeClosedClosedFirst", AdCloseOrder::ClosedFirst, 1, false, true},
                      RewardCase{"AfterClosedClosedFirst", AdCloseOrder::ClosedFirst, 1, true, true},
                      RewardCase{"BeforeClosedResumeFirst", AdCloseOrder::ResumeFirst, 1, false, true},
                      RewardCase{"AfterClosedResumeFirst", AdCloseOrder::ResumeFirst, 1, true, true},
                      RewardCase{"AfterLateClosedResumeFirst", AdCloseOrder::ResumeFirst, 8, true, true},
                      RewardCase{"LeftEarly", AdCloseOrder::ResumeFirst, 1, false, false}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(ShowCycleTest, ARewardedRequestIsServedOnlyByTheRewardedVideo) {
    writeContent({{"videoad", {{"order", {"admobinterstitial", "admobincentive"}}}}});
    readyPlayer([](AdPlayer& p) { p.AdmobIncentiveActive = true; });
    // Stopped only after the start-up, so the rewarded slot was switched on and then taken away.
    // The interstitial stays loaded and first in the order, which makes it the tempting wrong
    // choice.
    player_->AdmobIncentiveStop();  // the rewarded video is gone: nothing may serve the request
    Requester& game = requester();
    ask(game, "VorlaneShowVideoAdIncentive");
    ASSERT_TRUE(answered(game));
    EXPECT_EQ(game.answers, std::vector<bool>{false});
    EXPECT_FALSE(sdk_->covering());
    EXPECT_TRUE(player_->adMobInterstitial->isLoaded()) << "the loaded interstitial was not taken";
}

TEST_F(ShowCycleTest, AStalledSdkEndsTheCycleByTheWatchdogAsNotSeen) {
    readyPlayer();
    // Set after the slots have loaded, so only the showing stalls: the player hands over the
    // advertisement and no overlay appears.
    sdk_->settings.quirks.stallOnShow = true;
    Requester& game = requester();
    ask(game);
    // Half a second lies well inside the 3 seconds the fixture gives the watchdog, so the next two
    // checks see the cycle while it hangs.
    runPacedFor(0.5);
    EXPECT_TRUE(player_->adStarted) << "the first phase ran; nothing came on screen";
    EXPECT_TRUE(game.answers.empty());
    // Up to 4 more seconds, enough for the rest of the watchdog's 3.
    ASSERT_TRUE(answered(game, 1, 4));
    EXPECT_EQ(game.answers, std::vector<bool>{false});
    EXPECT_TRUE(w_.log().contains("watchdog"));
    EXPECT_FALSE(records()[0].seen);
    EXPECT_EQ(records()[0].slot, "admobinterstitial");
    EXPECT_TRUE(received(kPlayedPath).empty()) << "nothing was seen, nothing is logged";

    // The slot was loaded anew, so the next request shows an advertisement.
    sdk_->settings.quirks.stallOnShow = false;
    ASSERT_TRUE(runPacedUntil([&] { return interstitialLoaded(); }, 2));
    ask(game, "VorlaneShowVideoAdInstant");
    watchAndClose();
    ASSERT_TRUE(answered(game, 2));
    // The same requester keeps all its answers: false from the stalled cycle, then true from the
    // new one.
    EXPECT_EQ(game.answers, (std::vector<bool>{false, true}));
}

TEST_F(ShowCycleTest, TheServersGapAnswersNormalRequestsAtOnceButNotInstantOnes) {
    // The gap is an entry of the order itself. The walk must step over it and go on to the slot
    // behind it.
    writeContent({{"videoad", {{"order", {"wait:60", "admobinterstitial"}}}}});
    readyPlayer();
    Requester& game = requester();
    ask(game);
    watchAndClose();
    ASSERT_TRUE(answered(game));
    ASSERT_TRUE(runPacedUntil([&] { return !received(kPlayedPath).empty(); }, 2));
    runPacedFor(0.2);
    EXPECT_EQ(player_->adOrder[0], "wait:60") << "kept, and skipped by the walk";
    // The count is taken after the first cycle is over, so the checks below measure only what the
    // later requests add.
    const size_t asked = orderRequests();

    ask(game);
    // No frame runs between the request and this check, so the answer must be given inside
    // sendMessage.
    EXPECT_EQ(game.answers, (std::vector<bool>{true, false})) << "answered in the same call";
    EXPECT_EQ(orderRequests(), asked) << "no order request, no walk";

    // The first showing used up the loaded advertisement; without this wait the instant request
    // could find nothing ready.
    ASSERT_TRUE(runPacedUntil([&] { return interstitialLoaded(); }, 2));
    ask(game, "VorlaneShowVideoAdInstant");
    watchAndClose();
    // Waits for three because the requester already holds the true of the showing and the false of
    // the gap.
    ASSERT_TRUE(answered(game, 3));
    EXPECT_EQ(game.answers.back(), true);
    EXPECT_EQ(orderRequests(), asked + 1);
    const auto sent = received(kOrderPath);
    EXPECT_EQ(field(sent.back(), "s"), "y") << "play-now requests say so";
}

TEST_F(ShowCycleTest, EveryRequestOfOneCycleIsAnsweredOnceEachByItsKind) {
    readyPlayer();
    Requester& first = requester("first");
    Requester& second = requester("second");
    ask(first);
    // No frame runs between the three requests, so the later two arrive while the first one's
    // cycle is still under way and join it.
    ask(second);
    ask(first, "VorlaneShowVideoAdIncentive");  // joins: it must not turn the cycle into a rewarded one
    watchAndClose();
    ASSERT_TRUE(answered(second));
    runPacedFor(0.3);
    EXPECT_EQ(orderRequests(), 1u) << "one cycle";
    // The answers come in the order of this requester's own requests: the normal one gets true,
    // the rewarded one false, out of the same showing.
    EXPECT_EQ(first.answers, (std::vector<bool>{true, false})) << "seen; the rewarded request earned nothing";
    EXPECT_EQ(second.answers, std::vector<bool>{true});
    EXPECT_EQ(player_->MessageBackObject.get(), &first.object()) << "the newest requester";
    // Records are kept per request, not per cycle: three here for one order request.
    EXPECT_EQ(records().size(), 3u);
}

TEST_F(ShowCycleTest, ARequesterMayAskAgainFromInsideItsAnswer) {
    readyPlayer();
    class Insistent : public Component {
    public:
        Insistent() {
            answer("VorlaneVideoAdFinished", [this](const MessageArg&) {
                // Only the first answer asks again; asking at each one would start cycles without
                // end.
                if (++answers == 1)
                    world().find("VorlaneVideoAds")->sendMessage("VorlaneShowVideoAdInstant", MessageArg{ref(object())});
            });
        }
        int answers = 0;
    };
    Insistent& game = w_->createObject("insistent").addComponent<Insistent>();
    // The exchange slot's advertisement serves the second cycle, the first one's is reloading then.
    ASSERT_TRUE(runPacedUntil([&] { return player_->adxInterstitial && player_->adxInterstitial->isLoaded(); }, 3));
    w_->find("VorlaneVideoAds")->sendMessage("VorlaneShowVideoAdInstant", MessageArg{ref(game.object())});
    watchAndClose();
    ASSERT_TRUE(runPacedUntil([&] { return game.answers == 1; }));
    // The request was sent from within the first answer, so the player must have finished the old
    // cycle before it answers. Otherwise the new request would be lost with that cycle.
    EXPECT_TRUE(player_->showingAd) << "the second cycle runs";
    ASSERT_TRUE(runPacedUntil([&] { return sdk_->overlay() != nullptr; }, 3));
    watchAndClose();
    ASSERT_TRUE(runPacedUntil([&] { return game.answers == 2; }));
}

TEST_F(ShowCycleTest, TheQuitMenuQuitControllerAndBannersStayAwayWhileTheAdvertisementRuns) {
    class Banners : public Component {
    public:
        // Records the calls in the order they arrive, so a missing, repeated or swapped call shows
        // up in the comparison.
        Banners() {
            answer("deactivateAds", [this] { calls.push_back("off"); });
            answer("activateAds", [this] { calls.push_back("on"); });
        }
        std::vector<std::string> calls;
    };
    Banners& banners = w_->createObject("VorlaneAdsManager").addComponent<Banners>();
    SceneObject& menu = w_->createObject("Quit Menu");
    readyPlayer();
    Requester& game = requester();
    ask(game);
    // Checked before any frame runs: the menu and the banners go away within the request itself,
    // not when the advertisement appears.
    EXPECT_FALSE(menu.activeSelf()) << "hidden as the order is asked for";
    EXPECT_EQ(banners.calls, std::vector<std::string>{"off"});
    watchAndClose();
    ASSERT_TRUE(answered(game));
    // The banners are back by the time of the answer, while the menu is still hidden. The two
    // return at different moments.
    EXPECT_EQ(banners.calls, (std::vector<std::string>{"off", "on"}));
    EXPECT_FALSE(menu.activeSelf());
    runPacedFor(0.35);
    EXPECT_TRUE(menu.activeSelf()) << "back 0.3 s later";
}

TEST_F(ShowCycleTest, WithNothingReadyTheAnswerIsFalseAndEverythingComesBack) {
    // None of the three entries leads to a loaded slot, and the walk has to get past an unknown
    // word and an empty entry. The interstitial is loaded but not named, so it must not step in.
    writeContent({{"videoad", {{"order", {"adxinterstitial3", "nonsense", ""}}}}});
    readyPlayer();
    Requester& game = requester();
    ask(game);
    ASSERT_TRUE(answered(game));
    EXPECT_EQ(game.answers, std::vector<bool>{false});
    EXPECT_FALSE(isAudioPaused(w_.world()));
    EXPECT_FALSE(player_->showingAd);
    EXPECT_EQ(records()[0].slot, "");
}

TEST_F(ShowCycleTest, AfterAStopTheNextRequestRecreatesTheSlotsWhichAreNotLoadedYet) {
    writeContent({{"videoad", {{"order", {"admobinterstitial", "adxinterstitial"}}}}});
    readyPlayer();
    // Both slots are loaded before the stop, so the checks after it show that loaded
    // advertisements are dropped too.
    ASSERT_TRUE(runPacedUntil([&] { return player_->adxInterstitial && player_->adxInterstitial->isLoaded(); }, 2));
    player_->StopAllInterstitial();
    EXPECT_TRUE(player_->adstopped);
    EXPECT_FALSE(player_->adMobInterstitial->isLoaded());
    Requester& game = requester();
    ask(game);
    // The request itself lifts the stop, before any frame has run.
    EXPECT_FALSE(player_->adstopped);
    ASSERT_TRUE(answered(game));
    // The new loads have only just begun, and the cycle answers false rather than wait for them.
    EXPECT_EQ(game.answers, std::vector<bool>{false});
    EXPECT_TRUE(runPacedUntil([&] { return interstitialLoaded(); }, 2)) << "reloaded";
}

TEST_F(ShowCycleTest, ARotationReloadsTheSlotsExceptInTheFirstScene) {
    size_t loads = 0;
    // Counts the loads of all slots; the connection is held until the test ends.
    auto counting = sdk_->loadStarted.add([&](const std::string&) { ++loads; });
    w_->setBuildList({{"start", {}}, {"game", {}}});
    w_->loadScene(0);
    w_.runFrames(1);
    readyPlayer();
    // The first loads go out spaced apart, so they are allowed to finish before the count is
    // taken.
    runPacedFor(0.5);
    const size_t before = loads;
    // Swapping width and height is how the test turns the device.
    std::swap(w_->platform().screenWidth, w_->platform().screenHeight);
    runPacedFor(0.5);
    EXPECT_EQ(loads, before) << "ignored in the first scene";
    EXPECT_EQ(player_->actualOrientation, ScreenOrientation::Portrait);

    // The screen is not turned again here. The player still holds Portrait, so it notices the
    // earlier rotation once the first scene is left, and each of the two slots reloads once.
    w_->loadScene(1);
    runPacedFor(1);
    EXPECT_EQ(loads, before + 2) << "the interstitial and the exchange slot";
    EXPECT_EQ(player_->actualOrientation, ScreenOrientation::LandscapeLeft);
    ASSERT_TRUE(runPacedUntil([&] { return interstitialLoaded(); }, 2));
    EXPECT_GT(player_->adMobInterstitial->creative()->picture->width(),
              player_->adMobInterstitial->creative()->picture->height())
        << "made for the new orientation";
}

TEST_F(ShowCycleTest, TheSummaryHasOneEntryPerRequest) {
    readyPlayer();
    Requester& game = requester();
    ask(game);
    watchAndClose();
    ASSERT_TRUE(answered(game));
    ask(game, "VorlaneShowVideoAdIncentive");
    // Written straight after the second request, with no frame in between, so the summary has to
    // list a request whose cycle is still running.
    nlohmann::json out;
    player_->writeSummary(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["kind"], "interstitial");
    EXPECT_EQ(out[0]["slot"], "admobinterstitial");
    EXPECT_EQ(out[0]["seen"], true);
    EXPECT_EQ(out[0]["rewarded"], false);
    EXPECT_LT(out[0]["requested"].get<double>(), out[0]["finished"].get<double>());
    EXPECT_EQ(out[1]["kind"], "rewarded");
    EXPECT_EQ(player_->summaryKey(), "ads");
}

}  // namespace
}  // namespace vx::test
