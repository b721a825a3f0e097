/*
 * Decides per scene whether the planes are wanted and per frame whether the screen's shape allows
 * them. evaluate() stores the first answer in ActivatePlanes, and update() combines it with the
 * current screen size.
 */
#include "shell/SidePlanesUI.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

void SidePlanesUI::awake() {
    std::vector<SidePlanesUI*> all;
    world().findObjectsOfType(all);
    if (all.size() > 1) world().destroy(&object());
    sceneChanged_ = world().activeSceneChanged.add([this](const SceneInfo&, const SceneInfo& now) { evaluate(now.buildIndex); });
}

void SidePlanesUI::start() {
    world().dontDestroyOnLoad(object());
    evaluate(world().activeScene().buildIndex);
}

void SidePlanesUI::evaluate(int buildIndex) {
    ActivatePlanes = std::find(ActivatesOnLevel.begin(), ActivatesOnLevel.end(), buildIndex) != ActivatesOnLevel.end();
    if (OnDebug) world().log().log("Actual Level: " + std::to_string(buildIndex));
}

void SidePlanesUI::update() {
    const Platform& p = world().platform();
    // Read afresh on each update, so turning the device takes effect: 1920x1080 shows the planes,
    // 1080x1920 hides them.
    const bool show = ActivatePlanes && p.screenWidth >= p.screenHeight;
    for (int i = 0; i < std::min(2, object().childCount()); ++i) object().child(i)->setActive(show);
}

}  // namespace vx
