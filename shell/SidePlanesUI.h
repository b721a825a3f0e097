#pragma once
// Two side decorations (its object's children 0 and 1) shown on landscape and square screens
// in the scenes listed by build index. Kept across scene loads from its first start; a second
// one destroys itself at creation. It re-evaluates the list whenever the active scene changes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneTypes.h"

namespace vx {

class SidePlanesUI : public Component {
public:
    std::vector<int32_t> ActivatesOnLevel;
    bool ActivatePlanes = false;
    bool OnDebug = false;

    void awake() override;
    void start() override;
    void update() override;
    // Ends the subscription to scene changes.
    void Destroy() { sceneChanged_.disconnect(); }

private:
    void evaluate(int buildIndex);

    Event<const SceneInfo&, const SceneInfo&>::Connection sceneChanged_;
};

}  // namespace vx
