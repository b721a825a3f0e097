#include "scenes/GameSceneLoad.h"

#include <string>
#include <vector>

#include "assets/pictures/PictureSet.h"
#include "scenes/GameScene.h"

namespace vx::scenes {

std::vector<std::string> gameSceneFirstPictures() {
    return {"game/start_4", "ui/button_settings", "ui/social_icon", "ui/more_games_icon", "ui/house_banner"};
}

SceneBuild loadGameScene(World& world, bool autopilot, bool debugOverlay) {
    // What the scene shows first decodes on threads of its own while the rest loads, instead of
    // inside the scene's first frame.
    for (const std::string& name : gameSceneFirstPictures())
        if (TexturePtr picture = generatedPicture(world, name)) picture->decodeAhead();
    std::vector<std::string> names;
    for (const pictures::Picture& p : pictures::allPictures())
        if (p.name.starts_with("game/")) names.push_back(p.name);
    // The resources keep what generatedPicture() loads, so the scene's own lookups find it.
    constexpr float kPicturesShare = 0.8f;
    for (size_t i = 0; i < names.size(); ++i) {
        generatedPicture(world, names[i]);
        co_yield kPicturesShare * static_cast<float>(i + 1) / static_cast<float>(names.size());
    }
    SceneBuild rest = buildGameSceneInSteps(world, autopilot, debugOverlay);
    while (rest.step()) co_yield kPicturesShare + (1 - kPicturesShare) * rest.progress();
}

}  // namespace vx::scenes
