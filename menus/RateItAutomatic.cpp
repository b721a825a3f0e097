/*
 * Runs the rating prompt from the decision to show it to the answer that closes it. The start
 * steps set the texts, store the earliest time for the prompt and start the waiting tasks.
 * activateRating() then shows it when it is due, while quitRating() shows it on the way out
 * without asking whether it is due. Both hide the promotions, and deactivateRating() brings them
 * back, records the answer and, in quit mode, hands over to the quit menu. What must outlast the
 * session lies in Prefs, under the rating keys.
 */
#include "menus/RateItAutomatic.h"

#include <array>
#include <utility>

#include "assets/strings/LocalizedStrings.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/sdk/Analytics.h"
#include "engine/time/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "menus/DeviceDateTime.h"
#include "menus/RatingKeys.h"
#include "menus/RatingLog.h"
#include "menus/quitMenu.h"
#include "shell/ScreenReport.h"

namespace vx {

namespace {

constexpr std::string_view kTable = "ratingPrompt";
// In front of the menus' icons, behind the quit menu (which may open over the prompt).
constexpr int kSwallowDepth = -1900000;

void setActive(const Ref<SceneObject>& o, bool active) {
    // An empty reference is skipped, so a scene may leave out panels and labels.
    if (SceneObject* object = o.get()) object->setActive(active);
}

bool isActive(const Ref<SceneObject>& o) { return o && o->activeSelf(); }

}  // namespace

RateItAutomatic* RateItAutomatic::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    // Null both when the object is absent and when it lacks this component.
    return object ? object->getComponent<RateItAutomatic>() : nullptr;
}

void RateItAutomatic::awake() {
    const Platform& platform = world().platform();
    mylanguage = platform.systemLanguage;
    if (UiInputField* input = feedbackInput.get()) input->multiLine = true;
    // The locale's code comes from the platform; without one the default stays.
    if (platform.localeLanguageCode.empty()) trace("No Language: the device locale has no three-letter code");
    else languageISO = platform.localeLanguageCode;
}

void RateItAutomatic::start() { runStartSteps(); }

// Runs at start and again after each setLanguage(), so the texts always follow the current
// language. In test mode it stops once they are set, and neither the waiting tasks nor the stored
// time are touched.
void RateItAutomatic::runStartSteps() {
    Prefs& prefs = world().prefs();
    // The reset comes first, so that outside test mode a new start time is written further down.
    if (testResetPlayerprefs) resetPlayerprefs();
    applyLanguage();
    if (test) return;
    setStartTimeWhenMissing();
    if (doneForThisRun()) {
        trace("Stars already set or cancel/exit already clicked");
        setActive(myPanel, false);
        return;
    }
    if (talkingAnimatorIdleCheck) startTask(checkAnimationIdle());
    const int64_t now = localTicksNow(world());
    // Unreadable text counts as 0, a time long past, and so does not hold the prompt back.
    const int64_t from = parseTicks(prefs.getString(rating::kStartTime)).value_or(0);
    if (instantStartActive && now > from) startTask(instantStart());
    // When both waits are over the panel is left as the scene has it; otherwise it is switched off
    // below.
    if (now >= from && world().time().timeAsDouble() >= waitAfterStartSeconds) return;
    trace("Time now still deeper than the saved value");
    setActive(myPanel, false);
}

// Removing the start time makes setStartTimeWhenMissing() begin the first wait again. The count of
// tries and kNoMoreSession stay stored.
void RateItAutomatic::resetPlayerprefs() {
    Prefs& prefs = world().prefs();
    prefs.deleteKey(rating::kPostad);
    prefs.deleteKey(rating::kStartTime);
    prefs.deleteKey(rating::kStars);
    prefs.save();
}

bool RateItAutomatic::doneForThisRun() {
    const Prefs& prefs = world().prefs();
    // Either mark is enough: a star count, or the flag that deactivateRating() sets on every
    // answer but "no".
    return prefs.getInt(rating::kStars) > 0 || prefs.getInt(rating::kNoMoreSession) == 1;
}

void RateItAutomatic::setStartTimeWhenMissing() {
    Prefs& prefs = world().prefs();
    // A stored time is kept, so restarting the app does not lengthen the wait. With waitMinutes at
    // 10 the stored value is now plus 6,000,000,000 ticks.
    if (!prefs.getString(rating::kStartTime).empty()) return;
    trace("No time set, setting it.");
    prefs.setString(rating::kStartTime, std::to_string(localTicksNow(world()) + ticksFromMinutes(waitMinutes)));
    prefs.save();
}

// Two waits must both be over: the stored one on the device's clock, which spans sessions, and
// waitAfterStartSeconds in this run's game time. An instant start overrides both.
bool RateItAutomatic::isDue() {
    if (instantStartStarted) return true;
    const std::optional<int64_t> from = parseTicks(world().prefs().getString(rating::kStartTime));
    return localTicksNow(world()) > from.value_or(0) && world().time().timeAsDouble() > waitAfterStartSeconds;
}

// ---- Languages

void RateItAutomatic::applyLanguage() {
    // Pairs each column of the text table with the label it fills.
    const std::pair<std::string_view, Ref<UiText>*> slots[] = {
        {"textPictureTop", &textPictureTop}, {"rateIt", &rateIt},
        {"textFinalPictureTitle", &textFinalPictureTitle}, {"yesButton", &yesButton},
        {"noButton", &noButton}, {"textNoFeedback", &textNoFeedback},
        {"cancelButton", &cancelButton}, {"alreadyDoneText", &alreadyDoneText},
        {"rateItAskAgainTitle", &rateItAskAgainTitle}, {"rateItBubble", &rateItBubble},
    };
    const strings::LocalizedStrings& texts = strings::LocalizedStrings::builtIn();
    auto applyRow = [&](std::string_view row) {
        // A text missing from the table, or a label missing from the scene, leaves things as they
        // are.
        for (const auto& [column, slot] : slots)
            if (std::optional<std::string> text = texts.text(kTable, column, row))
                if (UiText* label = slot->get()) label->text = *text;
    };
    applyRow(strings::rowKey(mylanguage));
    // Hindi is recognised by the locale code and laid over the first row, so a column that it
    // lacks keeps the earlier text.
    if (languageISO == "hin") applyRow(strings::kHindiRow);
    // Read after the rows are applied, so that the three copies get the translated text. Without a
    // rateIt label they become empty.
    const std::string rateText = rateIt ? rateIt->text : std::string();
    for (Ref<UiText>* copy : {&textNoTitle, &textNoRateIt, &rateItAskAgain})
        if (UiText* label = copy->get()) label->text = rateText;
    // Has to come last, since it clears labels that the steps above have just filled.
    applyRightToLeft();
}

void RateItAutomatic::applyRightToLeft() {
    const bool arabic = mylanguage == SystemLanguage::Arabic;
    // Persian has two three-letter codes in ISO 639-2, and a device may report either.
    const bool persian = languageISO == "per" || languageISO == "fas";
    if (!arabic && !persian) return;
    // Arabic and Persian are shown by separate objects, so the ordinary labels are emptied to keep
    // both from appearing together.
    for (Ref<UiText>* slot : {&textPictureTop, &rateIt, &textNoRateIt, &textNoTitle, &textFinalPictureTitle, &yesButton,
                              &noButton, &textNoFeedback, &cancelButton, &rateItBubble, &rateItAskAgain,
                              &rateItAskAgainTitle, &alreadyDoneText})
        if (UiText* label = slot->get()) label->text.clear();
    if (arabic)
        for (const Ref<SceneObject>* o : {&textPictureTopRTLArab, &rateItRTLArab, &textNoRateItButtonRTLArab,
                                          &textNoRateItRTLArab, &testFinalPictureTitleRTLArab, &yesButtonRTLArab,
                                          &noButtonRTLArab, &textNoFeedbackRTLArab, &cancelButtonRTLArab, &rateItArabText,
                                          &textNoRateItAskAgainButtonRTLArab, &rateItAskAgainTitleArabText,
                                          &alreadyDoneArabText})
            setActive(*o, true);
    if (persian)
        for (const Ref<SceneObject>* o : {&textPictureTopRTL, &rateItRTL, &textNoRateItButtonRTL, &textNoRateItRTL,
                                          &testFinalPictureTitleRTL, &yesButtonRTL, &noButtonRTL, &textNoFeedbackRTL,
                                          &cancelButtonRTL, &rateItPersianText, &textNoRateItAskAgainButtonRTL,
                                          &rateItAskAgainTitlePersText, &alreadyDonePersText})
            setActive(*o, true);
}

// applyRightToLeft() only switches objects on, so both sets must go off before another language is
// applied.
void RateItAutomatic::rightToLeftObjectsOff() {
    for (const Ref<SceneObject>* o :
         {&textPictureTopRTLArab, &rateItRTLArab, &textNoRateItButtonRTLArab, &textNoRateItRTLArab,
          &testFinalPictureTitleRTLArab, &yesButtonRTLArab, &noButtonRTLArab, &textNoFeedbackRTLArab,
          &cancelButtonRTLArab, &rateItArabText, &textNoRateItAskAgainButtonRTLArab, &rateItAskAgainTitleArabText,
          &alreadyDoneArabText, &textPictureTopRTL, &rateItRTL, &textNoRateItButtonRTL, &textNoRateItRTL,
          &testFinalPictureTitleRTL, &yesButtonRTL, &noButtonRTL, &textNoFeedbackRTL, &cancelButtonRTL,
          &rateItPersianText, &textNoRateItAskAgainButtonRTL, &rateItAskAgainTitlePersText, &alreadyDonePersText})
        setActive(*o, false);
}

// The test aid's cycle: (language, locale code) -> the next one.
void RateItAutomatic::setLanguage() {
    using L = SystemLanguage;
    rightToLeftObjectsOff();
    static constexpr std::array kCycle = {L::English,  L::German,     L::Italian,    L::Spanish,   L::French,
                                          L::Russian,  L::Vietnamese, L::Turkish,    L::Thai,      L::Swedish,
                                          L::Romanian, L::Portuguese, L::Polish,     L::Japanese,  L::Indonesian,
                                          L::Hungarian, L::Finnish,   L::Arabic,     L::ChineseSimplified};
    // After the table's last entry come the steps it cannot hold: ChineseTraditional with "hin",
    // then with "per", then with "eng", then Unknown, and from there back to English. The language
    // stays the same through three of them while the locale code moves on.
    if (mylanguage == L::ChineseSimplified) {
        mylanguage = L::ChineseTraditional;
        languageISO = "hin";
    } else if (mylanguage == L::ChineseTraditional && languageISO == "hin") {
        languageISO = "per";
    } else if (mylanguage == L::ChineseTraditional && languageISO == "per") {
        languageISO = "eng";
    } else if (mylanguage == L::ChineseTraditional && languageISO == "eng") {
        mylanguage = L::Unknown;
    } else if (mylanguage == L::Unknown) {
        mylanguage = L::English;
    } else {
        // Stops one short of the end so that i + 1 stays in range; the last entry is handled by
        // the first branch above.
        for (size_t i = 0; i + 1 < kCycle.size(); ++i)
            if (kCycle[i] == mylanguage) {
                mylanguage = kCycle[i + 1];
                // Without this the language just set would match on the next pass, and one call
                // would run through to the last entry.
                break;
            }
    }
    // Running the start steps again puts the new texts on the labels.
    runStartSteps();
}

// ---- Showing

void RateItAutomatic::activateRating() {
    Prefs& prefs = world().prefs();
    if (test) {
        waitAfterStartSeconds = 0;
        // A start time of "0" is always past, so with the other wait at 0 the prompt is due as
        // soon as game time has begun.
        prefs.setString(rating::kStartTime, "0");
    }
    if (doneForThisRun()) {
        trace("Stars already set or cancel/exit already clicked");
        setActive(myPanel, false);
        // Set although nothing is shown, because it is also what ends checkAnimationIdle().
        showedRateFrames = true;
        return;
    }
    setStartTimeWhenMissing();
    // showedRateFrames is left alone here, so the idle check goes on and may try again later.
    if (!isDue()) return;
    show();
    hidePromotions();
    // The prompt's own event system is needed only where no dispatcher is current in the scene.
    if (!UiInputDispatcher::current(world())) setActive(myEventSystem, true);
    logAnswer("standard_rate_start");
    world().log().log("logtype: standard_rate_start");
}

// Returns true when the prompt came up; leaving then waits for the answer, which
// deactivateRating() passes to the quit menu. False means nothing was shown and the caller can go
// on quitting.
bool RateItAutomatic::quitRating() {
    Prefs& prefs = world().prefs();
    if (test) {
        waitAfterStartSeconds = 0;
        prefs.setString(rating::kStartTime, "0");
    }
    if (doneForThisRun()) {
        setActive(myPanel, false);
        showedRateFrames = true;
        return false;
    }
    show();
    if (!UiInputDispatcher::current(world())) setActive(myEventSystem, true);
    hidePromotions();
    // Makes the closing answers other than a plain "rate" continue with the quit.
    quitModus = true;
    logAnswer("quit_rate_start");
    world().log().log("logtype: quit_rate_start");
    return true;
}

void RateItAutomatic::show() {
    trace("I show now the rating");
    showedRateFrames = true;
    setActive(myPanel, true);
    const Prefs& prefs = world().prefs();
    // Someone who said yes before skips the opening question and gets the ask-again panel, with a
    // picture drawn at random.
    if (prefs.getInt(rating::kPositiveRater) == 1) {
        if (!rateCharacterImage.empty() && rateCharacterImageUI) {
            // The list was checked for being empty first, as this would otherwise be -1.
            const int last = static_cast<int>(rateCharacterImage.size()) - 1;
            rateCharacterImageUI->texture = rateCharacterImage[static_cast<size_t>(world().random().range(0, last))];
        }
        setActive(askAgainPanel, true);
        // Offered only after an earlier answer has led to the store page.
        if (prefs.getInt(rating::kStarsAlreadyDone) > 0) setActive(alreadyDone, true);
    } else {
        setActive(startPicturePanel, true);
    }
    ScreenReport::of(world()).shown(kScreen);
}

// Looks the objects up by name and keeps the references, so restorePromotions() can reach the same
// ones later. Any that the scene lacks stay empty and are skipped.
void RateItAutomatic::hidePromotions() {
    appspot = ref(world().find("App Spot Android"));
    shopspot = ref(world().find("Shop Spot Android"));
    socialNetwork = ref(world().find("Social Networks"));
    for (const Ref<SceneObject>* o : {&appspot, &shopspot, &socialNetwork}) setActive(*o, false);
    VorlaneAdsManager = ref(world().find("VorlaneAdsManager"));
    if (SceneObject* ads = VorlaneAdsManager.get()) ads->sendMessage("deactivateAds");
}

void RateItAutomatic::restorePromotions() {
    for (const Ref<SceneObject>* o : {&appspot, &shopspot, &socialNetwork}) setActive(*o, true);
    if (SceneObject* ads = VorlaneAdsManager.get()) ads->sendMessage("activateAds");
}

// Taps beside the panel's buttons must not reach the menus' GUI buttons behind it.
void RateItAutomatic::onGui() {
    if (!isActive(myPanel)) return;
    Gui& gui = world().gui();
    gui.depth = kSwallowDepth;
    const Color kept = gui.color;
    gui.color = {1, 1, 1, 0};
    // The result is ignored: the invisible button is there to take the tap.
    gui.button({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())}, "");
    gui.color = kept;
}

// ---- Answers

void RateItAutomatic::realRating() {
    setActive(startPicturePanel, false);
    setActive(endPicturePanel, true);
    // Saved at once, so the next show() opens the ask-again panel even if no further answer
    // follows.
    world().prefs().setInt(rating::kPositiveRater, 1);
    world().prefs().save();
    logAnswer("yes");
}

void RateItAutomatic::deactivateRating(std::string_view logType) {
    trace("logType: " + std::string(logType));
    // "no" does not close the prompt. It only changes to the closing text panel, so no try is
    // counted and the promotions stay hidden until a further answer.
    if (logType == "no") {
        setActive(startPicturePanel, false);
        setActive(endTextPanelQuit, true);
        return;
    }
    Prefs& prefs = world().prefs();
    setActive(myPanel, false);
    ScreenReport::of(world()).closed(kScreen);
    const int tries = prefs.getInt(rating::kTries) + 1;
    prefs.setInt(rating::kTries, tries);
    prefs.setInt(rating::kNoMoreSession, 1);
    // The first three answers leave the start time alone. From the fourth on, with 3 tries already
    // stored, each one moves it waitDaysAfterSessionRatings days ahead of now.
    if (tries > 3)
        prefs.setString(rating::kStartTime,
                        std::to_string(localTicksNow(world()) + ticksFromDays(waitDaysAfterSessionRatings)));

    std::string value(logType);
    // An exit is logged under the panel it was made from. If none of the three is on, plain "exit"
    // is kept.
    if (logType == "exit") {
        if (isActive(startPicturePanel)) value = "exit_start_screen";
        else if (isActive(endPicturePanel)) value = "exit_yes_screen";
        else if (isActive(askAgainPanel)) value = "exit_ask_again_screen";
    } else if (logType == "rate_2") {
        value = "rate_ask_again_screen";
    }
    logAnswer(value);
    restorePromotions();

    quitMenu* quit = quitMenu::find(world());
    // The two rate buttons differ only in what was logged; from here on they act alike.
    std::string_view action = logType == "rate_2" ? "rate" : logType;
    if (action == "alreadydone") {
        // Any count above 0 keeps the prompt away from now on, and an existing one is not
        // overwritten. The 10 lies outside the 9 that rateLog() passes on, so it is not reported
        // as a real rating.
        if (prefs.getInt(rating::kStars) == 0) prefs.setInt(rating::kStars, 10);
        action = "exit";
    }
    if (action == "rate") {
        prefs.setInt(rating::kStarsAlreadyDone, 1);
        // Saved before the store page opens, since the app may go to the background and not come
        // back.
        prefs.save();
        Clicked();
    } else if (action == "ratequit" || action == "ratecancel") {
        // Only "ratequit" sends the feedback; "ratecancel" goes straight on to the quit.
        if (action == "ratequit") rateLog();
        trace("start quit");
        // The task runs on the quit menu, not on this component. Outside quit mode, or without a
        // quit menu, closing the prompt is all that happens.
        if (quitModus && quit) quit->startTask(quit->rateWaitLoadScene(2));
    } else if (action == "exit" && quitModus) {
        trace("exit and quit");
        if (quit) quit->startTask(quit->rateWaitLoadScene(0));
    }
    // Covers the branches that have not saved yet, so the tries and the session flag are kept for
    // every closing answer.
    prefs.save();
}

void RateItAutomatic::Clicked() {
    const std::string page = rating::storePage(world());
    trace("Clicked:" + page);
    world().platform().openUrl(page);
}

void RateItAutomatic::rateLog() {
    const Prefs& prefs = world().prefs();
    const int stars = prefs.getInt(rating::kStars);
    RatingLog log;
    log.feedback = feedbackText ? feedbackText->text : std::string();
    log.stars = stars > 9 ? 0 : stars;
    log.tries = prefs.getInt(rating::kTries);
    log.imageShown = imageShown;
    log.debugOn = debugOn;
    sendRatingLog(world(), std::move(log));
}

void RateItAutomatic::logAnswer(std::string_view value) {
    // Without an analytics system the answer is simply not logged.
    if (auto* analytics = world().system<Analytics>()) analytics->logEvent("ratingAutomatic_v2", "button", value);
}

// ---- Waiting

Task RateItAutomatic::checkAnimationIdle() {
    for (;;) {
        trace("Checking for idle animation");
        co_await realSeconds(10);
        // Fetched anew on each round, because the animator may be gone after the ten-second wait.
        Animator* animator = talkingAnimatorIdleCheck.get();
        if (animator && animator->currentStateName(0) == idleName) {
            trace("IDLE Animation found!");
            activateRating();
        }
        // Ends once the prompt has been shown or found already answered, by this task or by
        // another caller. If it was merely not due yet, the loop goes on.
        if (showedRateFrames) co_return;
    }
}

Task RateItAutomatic::instantStart() {
    // Set before the wait, so during it isDue() already answers true for any other caller of
    // activateRating().
    instantStartStarted = true;
    co_await realSeconds(instantStartSeconds);
    activateRating();
}

void RateItAutomatic::trace(const std::string& line) const {
    if (debugOn) world().log().log("Rating: " + line);
}

}  // namespace vx
