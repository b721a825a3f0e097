#pragma once
// The settings screen, opened from the game's menu: a menu with the privacy policy and the
// consent withdrawal. While it is open the cross-promotion objects and the quit menu are
// hidden and banners are suppressed. Withdrawing wipes the age and consent keys and restarts
// the app at the start scene, where the age gate asks again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"

namespace vx {
class SceneObject;
class UiText;
}  // namespace vx

namespace VorlaneGDPR {

class VLGDPRSettings : public vx::Component {
public:
    // The stored keys a withdrawal deletes.
    static constexpr const char* kWithdrawnKeys[] = {"VLmyAgeSelection", "VLGDPRset", "VL_AGE_TAG", "VLAVerification"};

    std::string VLPrivacyLink = "https://www.vorlane.example/privacy";
    std::string BGPrivacyLink = "https://www.brightmoor.example/privacy";
    vx::SystemLanguage mylanguage = vx::SystemLanguage::Unknown;
    std::string languageISO = "eng";
    bool debugOn = false;
    std::string myName = "Vorlane GmbH";
    vx::Ref<vx::UiText> wdTitle, wdText, wdYes, wdNo, wdPrivacyPolicy, wdTitleMenu;
    vx::Ref<vx::SceneObject> appspot, shopspot, socialNetwork, myVorlaneAdsManager, myQuitMenu;
    bool mydontShowBannerNow = false;
    vx::Ref<vx::SceneObject> Menu, withdrawPanel, backgroundPanel, privacyPanel;

    void awake() override;
    void update() override;

    void activateSettings();
    void activatePrivacyPanel();
    void activateWithdrawPanel();
    void exit();
    // From the withdraw or privacy panel back to the menu (their back controls, and Back).
    void backToMenu();
    void Leave();
    // The withdrawal is confirmed.
    void OnClick();
    // Test operation: the next language of the round, shown at once.
    void setLanguage(int type);

private:
    void fillTexts();
};

}  // namespace VorlaneGDPR
