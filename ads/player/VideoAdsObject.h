#pragma once
// "VorlaneVideoAds" as a scene places it: the ad player with its ad-exchange unit chooser, the
// in-house page and the no-connection page with its canvas, and for headless runs the
// simulated player. A second one made by a later scene load removes itself at creation.
#include <string>
#include <vector>

namespace vx {

class SceneObject;
class World;

struct VideoAdsSettings {
    std::vector<std::string> adOrder;  // the order until the server gives one
    std::string adMobIncentivePublisherId;
    std::string adxPublisherId1;
    std::string adxPublisherId2;
    std::string adxPublisherId3;
    bool AdmobIncentiveActive = false;
    bool VorlaneNoConnectionActive = true;
    float noConnectionSeconds = 15;
    bool autopilot = false;
};

SceneObject& buildVideoAds(World& world, const VideoAdsSettings& settings);

// The pages' pictures are painted in code and kept among the world's resources. Each call
// paints the next one not yet kept and answers false once all are, so a scene built in steps
// can paint them ahead, one a step, instead of all inside buildVideoAds.
bool paintNextVideoAdsPicture(World& world);

}  // namespace vx
