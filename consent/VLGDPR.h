#pragma once
// The consent screen for users of 16 or older: the consent statement and the policy notice in
// the device's language, naming the company of the app's brand. The accept control turns to
// its accepted state and enables the confirmation, which completes the age gate
// (PlayButton::OnClickAfterGDPR) and hands the start-up back to the bridge on "PreAd".
// Back returns to the age gate.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"

namespace vx {
class SceneObject;
class UiButton;
class UiText;
}  // namespace vx

namespace VorlaneAge {
class PlayButton;
}

namespace VorlaneGDPR {

class VLGDPR : public vx::Component {
public:
    std::string VLPrivacyLink = "https://www.vorlane.example/privacy";
    std::string BGPrivacyLink = "https://www.brightmoor.example/privacy";
    vx::SystemLanguage mylanguage = vx::SystemLanguage::Unknown;
    std::string languageISO = "eng";
    bool debugOn = false;
    vx::Ref<vx::UiText> bubbleText;
    vx::Ref<vx::UiText> AcceptButton;
    vx::Ref<vx::UiText> AcceptedButton;
    vx::Ref<vx::UiText> OKButton;
    vx::Ref<vx::UiText> Policy;
    std::string myName = "Vorlane GmbH";
    vx::Ref<vx::SceneObject> ageVerfication;

    // The controls: the accept toggle and the confirmation, enabled once accepted; the age
    // gate's play button that stores the answer.
    vx::Ref<vx::UiButton> acceptControl;
    vx::Ref<vx::UiButton> confirmControl;
    vx::Ref<VorlaneAge::PlayButton> playButton;
    bool accepted = false;

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;

    // Opens the privacy policy (bound to the policy notice).
    void OnClick();
    void accept();
    void confirm();
    // Test operation: the next language of the round, shown at once.
    void setLanguage(int type);

private:
    void fillTexts();
    void showAccepted();
};

}  // namespace VorlaneGDPR
