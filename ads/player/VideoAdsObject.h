#pragma once
// "VorlaneVideoAds" as a scene places it: the ad player with its ad-exchange unit chooser, the
// in-house page and the no-connection page with its canvas, and for headless runs the
// simulated player. A second one made by a later scene load removes itself at creation.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class SceneObject;
class World;

namespace videoads {
class PagePainting;
}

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
// in steps paints them ahead with this, a band of rows a step, instead of all inside
// buildVideoAds; a picture joins the resources only once it is whole.
class VideoAdsPictures {
public:
    explicit VideoAdsPictures(World& world);
    ~VideoAdsPictures();
    VideoAdsPictures(const VideoAdsPictures&) = delete;
    VideoAdsPictures& operator=(const VideoAdsPictures&) = delete;

    // Paints the next band of the next picture not yet kept; false once all are kept.
    bool paintNextBand();

private:
    // A band of the largest picture (256 rows) costs about a millisecond.
    static constexpr int kBandRows = 64;
    World& world_;
    size_t next_ = 0;
    std::unique_ptr<videoads::PagePainting> painting_;
};

}  // namespace vx
