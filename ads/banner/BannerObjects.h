#pragma once
// The scene object "VorlaneAdsManager" with the manager and its five provider children, as a
// scene sets them up. The manager keeps itself across scene loads; a second copy made by a
// later scene destroys itself.
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace vx {

class SceneObject;
class World;

struct BannerObjectsSetup {
    std::vector<int32_t> dontShowBannerOnLevel;
    // The built-in house banner's pictures and, at the same index, the package each advertises.
    std::vector<TexturePtr> housePictures;
    std::vector<std::string> houseLinks;
    // Trace lines of the manager and the house banners to the log and the debug overlay.
    bool debug = false;
};

SceneObject& addBannerObjects(World& world, const BannerObjectsSetup& setup);

}  // namespace vx
