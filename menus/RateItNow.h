#pragma once
// The rate-it-now dialog on the scene object kObjectName, a star rating of the 2D UI layer with
// two uses. In the menus it keeps a rate button (startButton) visible once the first waiting
// period is over and until the player has given stars. In the start scene "PrePostAd" running
// as the post-roll (the player is leaving) it opens by itself, once per installation, and quits
// the app after the answer. The stars are a VLStars; "vlstars" and "vlStartTime" are shared with
// the rating prompt, "vlRatingPostad" (1 once answered) is its own.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/task/Task.h"

namespace vx {

class SceneObject;
class UiText;

class RateItNow : public Component {
public:
    static constexpr std::string_view kObjectName = "Rate It Now";
    static constexpr const char* kScreen = "rateItNow";

    double waitMinutes = 15;
    Ref<SceneObject> myPanel, okButton, rateButton, startButton, myEventSystem;
    Ref<UiText> textTop, textStar, text1, text2, text3, text4, text5, ok, rateIt;
    bool test = false;
    bool debugOn = false;
    bool testResetPlayerprefs = false;
    bool postAdMode = false;
    SystemLanguage mylanguage = SystemLanguage::Unknown;
    bool dieApp = false;

    static RateItNow* find(World& world);

    void activateRating();
    // Bound to the dialog's buttons: "rate" sends the player to the store, anything else closes.
    void deactivateRating(std::string_view logType);
    void Clicked();
    Task QuitWait();
    void setLanguage();

    void awake() override;
    void start() override;

private:
    void runStartSteps();
    void takeOverTheQuit();
    void applyLanguage();
    void trace(const std::string& line) const;
};

}  // namespace vx
