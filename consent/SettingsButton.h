#pragma once
// The settings control of the game's menu: a gear in the top-left corner of the title screen
// that opens the consent settings screen. `visible` says when the menu is on screen.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace VorlaneGDPR {
class VLGDPRSettings;
}

namespace VorlaneConsent {

class SettingsButton : public vx::Component {
public:
    vx::Ref<VorlaneGDPR::VLGDPRSettings> settings;
    vx::TexturePtr icon;
    std::function<bool()> visible;
    // In front of the game's own GUI, whose title screen is one full-screen button.
    int depth = -1000;

    void onGui() override;
    // Where the button sits on the current screen (GUI pixels).
    vx::Rect place() const;
};

}  // namespace VorlaneConsent
