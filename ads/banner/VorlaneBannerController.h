#pragma once
// The per-scene placement of the banner: on every change of the active scene, and when
// SetPlacement() is called, it tells the manager's providers where the banner goes (top or
// bottom) or that none may show in this scene.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneTypes.h"

namespace vx {

class VorlaneBannerController : public Component {
public:
    enum class myPlacement { Bottom = 0, Top = 1, NoBanner = 2 };

    myPlacement adPlacement = myPlacement::Bottom;
    bool DeactivateOnFamilyApp = false;

    void awake() override;
    void onDestroy() override;
    // "top", "bottom" or "nobanner"; any other text keeps the placement.
    void SetPlacement(std::string_view adplace);

private:
    void apply();
    Event<const SceneInfo&, const SceneInfo&>::Connection sceneChanged_;
};

}  // namespace vx
