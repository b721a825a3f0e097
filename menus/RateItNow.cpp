/*
 * Runs a star-rating dialog that either waits behind a button in the menus or takes over the app's
 * quit after the post-roll. The start steps fill the labels, then decide from the scene name and
 * the stored settings which use applies. For the post-roll they register a callback that opens the
 * dialog; the answer is stored first, and a delayed quit ends the app. postAdMode carries that
 * choice to the answer handlers, and dieApp marks a quit already under way.
 */
#include "menus/RateItNow.h"

#include <array>
#include <utility>

#include "assets/strings/LocalizedStrings.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiText.h"
#include "menus/DeviceDateTime.h"
#include "menus/RatingKeys.h"
#include "shell/GlobalVariables.h"
#include "shell/PostRollQuit.h"
#include "shell/ScreenReport.h"

namespace vx {

namespace {

constexpr std::string_view kTable = "rateItNow";
constexpr std::string_view kStartScene = "PrePostAd";

void setActive(const Ref<SceneObject>& o, bool active) {
    if (SceneObject* object = o.get()) object->setActive(active);
}

}  // namespace

RateItNow* RateItNow::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    return object ? object->getComponent<RateItNow>() : nullptr;
}

void RateItNow::awake() { mylanguage = world().platform().systemLanguage; }

void RateItNow::start() { runStartSteps(); }

void RateItNow::runStartSteps() {
    Prefs& prefs = world().prefs();
    // Comes before the settings are read, so the same start already behaves like a first one: no
    // stars, no start time and no earlier answer.
    if (testResetPlayerprefs) {
        prefs.deleteKey(rating::kPostad);
        prefs.deleteKey(rating::kStartTime);
        prefs.deleteKey(rating::kStars);
        prefs.save();
    }
    applyLanguage();
    if (test) return;
    if (prefs.getInt(rating::kStars) > 0) {
        trace("Stars already set");
        setActive(startButton, false);
    }
    if (world().activeScene().name == kStartScene) {
        trace("You are in the prepostad scene - should I ask for rating?");
        const GlobalVariables* global = GlobalVariables::find(world());
        // Without the global object the mode stays empty, fails the "postad" test below, and the
        // quit is not taken over.
        const std::string mode = global ? global->global_postpread : std::string();
        trace("It's a " + mode);
        // deactivateRating stores 1 on every close, in the menus too, so one answer anywhere ends
        // this branch for later starts.
        if (prefs.getInt(rating::kPostad) == 0 && mode == "postad") {
            trace("You are in the prepostad scene - and this is the POSTAD.");
            setActive(startButton, false);
            postAdMode = true;
            setActive(myEventSystem, true);
            takeOverTheQuit();
            return;
        }
        object().setActive(false);
    }
    if (prefs.getString(rating::kStartTime).empty()) {
        trace("No time set, setting it.");
        // With waitMinutes at 15, a first start at 10:00 stores 10:15: a start at 10:10 hides the
        // button, one at 10:20 leaves it alone.
        prefs.setString(rating::kStartTime, std::to_string(localTicksNow(world()) + ticksFromMinutes(waitMinutes)));
        prefs.save();
    }
    // Text that does not parse counts as 0, a time long past, so the button is not held back.
    const int64_t from = parseTicks(prefs.getString(rating::kStartTime)).value_or(0);
    if (localTicksNow(world()) >= from) return;
    trace("Time now still deeper than the saved value");
    setActive(startButton, false);
}

void RateItNow::applyLanguage() {
    const std::pair<std::string_view, Ref<UiText>*> slots[] = {
        {"textTop", &textTop}, {"textStar", &textStar}, {"ok", &ok},       {"rateIt", &rateIt}, {"text1", &text1},
        {"text2", &text2},     {"text3", &text3},       {"text4", &text4}, {"text5", &text5},
    };
    const strings::LocalizedStrings& texts = strings::LocalizedStrings::builtIn();
    const std::string row = strings::rowKey(mylanguage);
    // A text missing from the table leaves the label as the scene set it, and an unset label is
    // skipped.
    for (const auto& [column, slot] : slots)
        if (std::optional<std::string> text = texts.text(kTable, column, row))
            if (UiText* label = slot->get()) label->text = *text;
}

void RateItNow::setLanguage() {
    using L = SystemLanguage;
    static constexpr std::array kCycle = {L::English,    L::German,     L::Italian,  L::Spanish,  L::French,
                                          L::Russian,    L::Vietnamese, L::Turkish,  L::Thai,     L::Swedish,
                                          L::Romanian,   L::Portuguese, L::Polish,   L::Japanese, L::Indonesian,
                                          L::Hungarian,  L::Finnish,    L::Arabic,   L::ChineseTraditional,
                                          L::Unknown,    L::English};
    // Stops one entry early so that i + 1 stays in range; English stands at both ends, so Unknown
    // leads back to the start. A language outside the list stays unchanged.
    for (size_t i = 0; i + 1 < kCycle.size(); ++i)
        if (kCycle[i] == mylanguage) {
            mylanguage = kCycle[i + 1];
            // Without this the next round would match the new language and walk on to the last
            // entry.
            break;
        }
    runStartSteps();
}

// The post-roll page comes first; the dialog opens when the page ends and quits the app itself
// once answered. Opened at once it would lie under the page, which takes the screen and its
// touches.
void RateItNow::takeOverTheQuit() {
    PostRollQuit::of(world()).takeOver = [self = ref(*this)] {
        RateItNow* dialog = self.get();
        // False means the dialog does not claim the quit: it is gone, disabled, or already
        // quitting by itself.
        if (!dialog || !dialog->isActiveAndEnabled() || dialog->dieApp) return false;
        if (!dialog->myPanel || !dialog->myPanel->activeSelf()) dialog->activateRating();
        return true;
    };
}

void RateItNow::activateRating() {
    setActive(myPanel, true);
    ScreenReport::of(world()).shown(kScreen);
}

// Any logType closes the dialog and counts as answered. In post-roll use both branches end in
// QuitWait, "rate" by way of the store page. In the menus the app keeps running, and the start
// button goes only if stars were stored: closing without a star keeps it.
void RateItNow::deactivateRating(std::string_view logType) {
    Prefs& prefs = world().prefs();
    setActive(myPanel, false);
    setActive(okButton, false);
    setActive(rateButton, false);
    ScreenReport::of(world()).closed(kScreen);
    const int stars = prefs.getInt(rating::kStars);
    prefs.setInt(rating::kPostad, 1);
    prefs.save();
    if (postAdMode) {
        if (logType == "rate") {
            trace("Application quitting 1 - postAdMode: True");
            Clicked();
        } else {
            trace("Application quitting 2 - postAdMode: True");
            startTask(QuitWait());
        }
        return;
    }
    if (stars > 0) setActive(startButton, false);
    if (logType == "rate") Clicked();
}

void RateItNow::Clicked() {
    const std::string page = rating::storePage(world());
    trace("Clicked:" + page);
    world().platform().openUrl(page);
    if (postAdMode) {
        trace("quitting");
        startTask(QuitWait());
    }
}

Task RateItNow::QuitWait() {
    if (dieApp) co_return;
    // Set before the wait, so a second answer during that second cannot schedule another quit.
    dieApp = true;
    trace("quitting in 1 second");
    co_await seconds(1);
    world().platform().quit();
}

void RateItNow::trace(const std::string& line) const {
    if (debugOn) world().log().log("Rating: " + line);
}

}  // namespace vx
