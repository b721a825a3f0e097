#pragma once
// "VorlaneVideoAds" as a scene places it: the ad player with its ad-exchange unit chooser, the
// in-house page and the no-connection page with its canvas, and for headless runs the
// simulated player. A second one made by a later scene load removes itself at creation.
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class SceneObject;
class World;

class Texture;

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

// The pages' pictures are painted in code and kept among the world's resources. A scene built
// in steps has them painted on a thread of their own while it builds the rest, instead of inside
// buildVideoAds: this starts the painting of those not kept yet, keep() waits for it if it is
// still under way and keeps the pictures, each whole.
class VideoAdsPictures {
public:
    explicit VideoAdsPictures(World& world);
    ~VideoAdsPictures();
    VideoAdsPictures(const VideoAdsPictures&) = delete;
    VideoAdsPictures& operator=(const VideoAdsPictures&) = delete;

    void keep();

private:
    struct Painted {
        std::string name;
        std::shared_ptr<Texture> texture;
    };
    World& world_;
    std::future<std::vector<Painted>> painting_;
};

}  // namespace vx
