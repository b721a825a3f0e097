#pragma once
// The rating prompt on the scene object kObjectName: a panel of the 2D UI layer that asks the
// player to rate the app, at most once per app run, not before a waiting period after the first
// start, and at the moment the player quits from the quit menu. It has a start picture (do you
// like it?), a final picture with five stars (VLStars), a feedback picture with a text input
// and an ask-again picture for players who said yes before. Its texts come in twenty languages
// by code, with pre-made right-to-left objects for Arabic and Persian. While it is shown the
// cross-promotion objects and the banners are off. Every answer goes to the analytics log; the
// feedback text with the stars goes to the maker's server when the player sends it.
//
// Stored settings: "vlStartTime" (ticks from which it may appear), "vlstars" (stars given; 10:
// "already done"), "vlratingNoMoreSession" (1: no more prompts this run), "vlratingtries",
// "posrater" (said yes), "vlstarsalreadydone" (went to the store), "vlRatingPostad" (reset only).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/gfx/Texture.h"
#include "engine/task/Task.h"

namespace vx {

class Animator;
class SceneObject;
class UiImage;
class UiInputField;
class UiText;

class RateItAutomatic : public Component {
public:
    static constexpr std::string_view kObjectName = "Rate It Automatic";
    static constexpr const char* kScreen = "ratingPrompt";

    double waitMinutes = 10;
    double waitAfterStartSeconds = 120;
    float instantStartSeconds = 3;
    double waitDaysAfterSessionRatings = static_cast<double>(0.9f);
    bool instantStartActive = false;
    bool instantStartStarted = false;
    Ref<Animator> talkingAnimatorIdleCheck;
    std::string idleName = "Idle";
    Ref<SceneObject> myPanel, myEventSystem;
    Ref<SceneObject> startPicturePanel, endPicturePanel, endTextPanelQuit;
    Ref<UiText> feedbackText;
    Ref<UiInputField> feedbackInput;

    // The localised labels.
    Ref<UiText> textPictureTop, rateIt, textFinalPictureTitle, yesButton, noButton, textNoFeedback, cancelButton,
        alreadyDoneText, rateItAskAgainTitle, rateItBubble, textNoTitle, textNoRateIt, rateItAskAgain;
    // The pre-made Arabic labels.
    Ref<SceneObject> textPictureTopRTLArab, rateItRTLArab, textNoRateItButtonRTLArab, textNoRateItRTLArab,
        testFinalPictureTitleRTLArab, yesButtonRTLArab, noButtonRTLArab, textNoFeedbackRTLArab, cancelButtonRTLArab,
        rateItArabText, textNoRateItAskAgainButtonRTLArab, rateItAskAgainTitleArabText, alreadyDoneArabText;
    // The pre-made Persian labels.
    Ref<SceneObject> textPictureTopRTL, rateItRTL, textNoRateItButtonRTL, textNoRateItRTL, testFinalPictureTitleRTL,
        yesButtonRTL, noButtonRTL, textNoFeedbackRTL, cancelButtonRTL, rateItPersianText, textNoRateItAskAgainButtonRTL,
        rateItAskAgainTitlePersText, alreadyDonePersText;

    bool test = false;
    bool debugOn = false;
    bool testResetPlayerprefs = false;
    SystemLanguage mylanguage = SystemLanguage::Unknown;
    Ref<SceneObject> appspot, shopspot, socialNetwork, VorlaneAdsManager;
    bool dontShowBannerNowSave = false;
    bool showedRateFrames = false;
    bool quitModus = false;
    std::string languageISO = "ita";
    Ref<SceneObject> askAgainPanel, alreadyDone;
    Ref<UiImage> rateCharacterImageUI;
    std::vector<TexturePtr> rateCharacterImage;
    int32_t imageShown = 0;

    // The prompt of the scene, or null.
    static RateItAutomatic* find(World& world);

    // Shows the prompt when it is due (the idle check and the instant start call it).
    void activateRating();
    // The player quits: shows the prompt unless the player rated or dismissed it in this run.
    bool quitRating();
    // "Yes" on the start picture.
    void realRating();
    // Every other answer: "no", "exit", "rate", "rate_2", "alreadydone", "ratequit", "ratecancel".
    void deactivateRating(std::string_view logType);
    void Clicked();
    void resetPlayerprefs();
    void setLanguage();
    // Whether the prompt would show now (the waiting times are over, or the instant start began).
    bool isDue();

    void awake() override;
    void start() override;
    void onGui() override;

private:
    void runStartSteps();
    void applyLanguage();
    void applyRightToLeft();
    void rightToLeftObjectsOff();
    void show();
    void hidePromotions();
    void restorePromotions();
    bool doneForThisRun();
    void setStartTimeWhenMissing();
    Task checkAnimationIdle();
    Task instantStart();
    void rateLog();
    void logAnswer(std::string_view value);
    void trace(const std::string& line) const;
};

}  // namespace vx
