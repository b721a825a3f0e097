/*
 * Takes the rating prompt through its timing, its answers and its languages. activateRating opens
 * it once the stored start time has passed on the device's clock and there has been enough play;
 * quitRating skips both waits, and after one showing neither opens it again in that run. Closing
 * it stores the outcome in the preferences and raises the count of tries. The clock in ticks_ is
 * moved by hand while runFor adds play time, so the two waits can be met separately.
 */
#include "menus/RateItAutomatic.h"

#include "assets/strings/LocalizedStrings.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiText.h"
#include "menus/RatingKeys.h"
#include "scenes/RatingDialogs.h"
#include "tests/menus/RatingFixture.h"

namespace VorlaneWeb::test {
namespace {

namespace rating = vx::rating;

class RatingPromptTest : public RatingFixture {
protected:
    vx::RateItAutomatic& build() {
        prompt_ = &vx::scenes::buildRatingPrompt(w_.world());
        w_.runFrames(2);
        return *prompt_;
    }
    vx::Prefs& prefs() { return w_->prefs(); }

    vx::RateItAutomatic* prompt_ = nullptr;
};

// The 125 seconds of play cover the two minutes, so the clock decides: 5 minutes are too few, and
// 10 minutes and one tick are enough. Whether the exact tenth minute counts is left open.
TEST_F(RatingPromptTest, TheFirstStartWaitsTenMinutesAndTwoMinutesOfPlay) {
    vx::RateItAutomatic& prompt = build();
    EXPECT_EQ(prefs().getString(rating::kStartTime), std::to_string(kNewYear + 10 * 60 * vx::kTicksPerSecond));
    w_.runFor(125);
    ticks_ += 5 * 60 * vx::kTicksPerSecond;
    prompt.activateRating();
    EXPECT_FALSE(isOpen(prompt.kScreen));
    ticks_ += 5 * 60 * vx::kTicksPerSecond + 1;
    prompt.activateRating();
    EXPECT_TRUE(isOpen(prompt.kScreen));
    EXPECT_TRUE(prompt.startPicturePanel->activeInHierarchy());
}

TEST_F(RatingPromptTest, QuittingAsksAtOnceButOnlyOncePerRun) {
    vx::RateItAutomatic& prompt = build();
    ASSERT_TRUE(prompt.quitRating());
    w_.runFrames(1);
    EXPECT_TRUE(isOpen(prompt.kScreen));
    tapChild(prompt.startPicturePanel, "Close");
    EXPECT_FALSE(isOpen(prompt.kScreen));
    EXPECT_EQ(prefs().getInt(rating::kTries), 1);
    EXPECT_FALSE(prompt.quitRating());
    // An hour on the clock and 125 seconds of play satisfy both waits, so what holds the prompt
    // back is the mark of this run.
    ticks_ += 60 * 60 * vx::kTicksPerSecond;
    w_.runFor(125);
    prompt.activateRating();
    EXPECT_FALSE(isOpen(prompt.kScreen));
}

TEST_F(RatingPromptTest, EveryAnswerPathClosesStoresAndLogsAsItShould) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // "start/...", "final/...", "feedback/..."; "type" types the feedback
        int stars;
        std::vector<std::string> logged;  // the "stars" and "feedback" fields of each rating log
        const char* opened;
    };
    const Case cases[] = {
        {"five stars and rate", {"start/Yes Button", "final/Stars/Star 5", "final/Rate Button"}, 5, {}, "market://details?id=com.t.game"},
        {"three stars and OK", {"start/Yes Button", "final/Stars/Star 3", "final/OK Button"}, 3, {"3:"}, nullptr},
        {"no, feedback, send", {"start/No Button", "feedback/Feedback Input", "type", "feedback/Send Button"}, 0, {"0:too hard"}, nullptr},
        {"no, cancel", {"start/No Button", "feedback/Cancel Button"}, 0, {}, nullptr},
        {"closed", {"start/Close"}, 0, {}, nullptr},
    };
    size_t logsBefore = 0;
    // The count of tries is not reset between the cases and outlives restart(), so case number n
    // expects n.
    int tries = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A player who has not rated yet, in a new app run (whose start clears the run's mark).
        w_.restart();
        prepareWorld();
        for (std::string_view key : {rating::kStars, rating::kPositiveRater}) prefs().deleteKey(key);
        prefs().setInt(rating::kNoMoreSession, 0);
        vx::RateItAutomatic& prompt = build();
        ASSERT_TRUE(prompt.quitRating());
        w_.runFrames(1);
        for (const std::string& tap : c.taps) {
            if (tap == "type") {
                // The text goes to the field in focus, which the tap before it has chosen.
                vx::UiInputDispatcher::current(w_.world())->typeText("too hard");
                w_.runFrames(1);
                continue;
            }
            // Splits at the first slash: "final/Stars/Star 5" gives the panel final and the path
            // Stars/Star 5. A panel other than start and final means the feedback panel.
            const size_t slash = tap.find('/');
            const std::string panel = tap.substr(0, slash), path = tap.substr(slash + 1);
            tapChild(panel == "start" ? prompt.startPicturePanel : panel == "final" ? prompt.endPicturePanel : prompt.endTextPanelQuit, path);
        }
        EXPECT_FALSE(isOpen(prompt.kScreen));
        EXPECT_EQ(prefs().getInt(rating::kStars), c.stars);
        // The condition never holds, so the full half second passes. Cases that expect no log need
        // it as well, or a late one would go unnoticed.
        runPacedUntil([] { return false; }, 0.5);
        const auto logs = received("/android/ad/feedback/rating.pl");
        // A missing field is written as a dash, so the expected "3:" means that the feedback was
        // sent but empty.
        std::vector<std::string> logged;
        for (size_t i = logsBefore; i < logs.size(); ++i)
            logged.push_back(vx::server::fieldValue(logs[i].fields, "stars").value_or("-") + ":" +
                             vx::server::fieldValue(logs[i].fields, "feedback").value_or("-"));
        logsBefore = logs.size();
        EXPECT_EQ(logged, c.logged);
        const std::vector<std::string> opened = c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{};
        EXPECT_EQ(w_->platform().openedUrls, opened);
        EXPECT_EQ(prefs().getInt(rating::kTries), ++tries);
    }
}

TEST_F(RatingPromptTest, TheFourthDismissalPutsTheNextPromptADayAway) {
    vx::RateItAutomatic& prompt = build();
    const std::string first = prefs().getString(rating::kStartTime);
    for (int i = 1; i <= 4; ++i) {
        // Clears the mark of the run, so that four dismissals fit into one run.
        prefs().setInt(rating::kNoMoreSession, 0);
        ASSERT_TRUE(prompt.quitRating());
        prompt.deactivateRating("exit");
        if (i < 4) {
            EXPECT_EQ(prefs().getString(rating::kStartTime), first) << i;
        }
    }
    // Counted from kNewYear because the clock has not moved. The wait is 0.9 days, about 21.6
    // hours, and the cast keeps the rounding of the float, which lies slightly below 0.9.
    EXPECT_EQ(prefs().getString(rating::kStartTime),
              std::to_string(kNewYear + vx::ticksFromDays(static_cast<double>(0.9f))));
}

// Ten lies outside the one to five stars, so it cannot be taken for a real rating.
TEST_F(RatingPromptTest, AlreadyDoneWithoutStarsStoresTheMarkTen) {
    vx::RateItAutomatic& prompt = build();
    ASSERT_TRUE(prompt.quitRating());
    prompt.deactivateRating("alreadydone");
    EXPECT_EQ(prefs().getInt(rating::kStars), 10);
}

TEST_F(RatingPromptTest, TheDevicesLanguagePicksTheTextsAndTheRightToLeftObjects) {
    const vx::strings::LocalizedStrings texts = vx::strings::LocalizedStrings::builtIn();
    struct Case {
        vx::SystemLanguage language;
        const char* code;
        std::string title;  // textPictureTop's text
        bool arabic, persian;
    };
    // The locale code decides where the system language is no help: "per" gives Persian for
    // Unknown, and "hin" gives Hindi although the system says English. For Arabic and Persian the
    // plain title stays empty and an object of its own is shown.
    const Case cases[] = {
        {vx::SystemLanguage::German, "deu", *texts.text("ratingPrompt", "textPictureTop", vx::strings::rowKey(vx::SystemLanguage::German)), false, false},
        {vx::SystemLanguage::Arabic, "ara", "", true, false},
        {vx::SystemLanguage::Unknown, "per", "", false, true},
        {vx::SystemLanguage::English, "hin", *texts.text("ratingPrompt", "textPictureTop", vx::strings::kHindiRow), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        w_.restart();
        prepareWorld();
        w_->platform().systemLanguage = c.language;
        w_->platform().localeLanguageCode = c.code;
        vx::RateItAutomatic& prompt = build();
        EXPECT_EQ(prompt.textPictureTop->text, c.title);
        EXPECT_EQ(prompt.textPictureTopRTLArab->activeSelf(), c.arabic);
        EXPECT_EQ(prompt.textPictureTopRTL->activeSelf(), c.persian);
        EXPECT_EQ(prompt.yesButtonRTLArab->activeSelf(), c.arabic);
        EXPECT_EQ(prompt.yesButtonRTL->activeSelf(), c.persian);
    }
}

}  // namespace
}  // namespace VorlaneWeb::test
