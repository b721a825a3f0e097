#pragma once
// A banner view of the mobile-ads stand-in: one ad unit, a size and a position at the top or the
// bottom edge of the screen. A load asks the ad network for a "banner" of the unit; when it is
// filled the view holds the picture and, while shown, the stand-in draws it over the game (after
// the UI layer, under a full-screen advertisement). A tap on it opens the advertisement's link
// with the operating system: the app is left.
//
//   auto view = sdk::BannerView::create(world, unitId, sdk::AdSize::smartBanner(), sdk::AdPosition::Bottom);
//   view->events.loaded.add(lifeToken(), [] { ... });
//   view->loadAd(request);  view->show();  ...  view->hide();  view->destroy();
//
// As on a phone a new view is shown until hide() is called. Events come on the main thread,
// before the updates, in the frame the load ends; a destroyed view raises nothing more.
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/sdk/AdNetworkLoad.h"
#include "engine/sdk/AdRequest.h"
#include "engine/sdk/SdkEvent.h"

namespace vx {
class World;
}

namespace vx::sdk {

class MobileAds;

enum class AdPosition { Top = 0, Bottom = 1 };

// A banner size in density-independent pixels; the smart banner spans the screen's width and
// takes 32, 50 or 90 dp of height by the screen's height (up to 400 dp, up to 720 dp, above).
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;
    static AdSize banner() { return {320, 50, false}; }
    static AdSize smartBanner() { return {0, 0, true}; }
};

struct BannerViewEvents {
    SdkEvent<> loaded;
    SdkEvent<const std::string&> failedToLoad;  // the failure message
    SdkEvent<> opening;
    SdkEvent<> closed;
    SdkEvent<> leavingApplication;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> create(World& world, std::string unitId, AdSize size, AdPosition position);
    BannerView(MobileAds& sdk, std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    BannerViewEvents events;

    void loadAd(const AdRequest& request);
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    // Cancels a running load and takes the view off the screen for good.
    void destroy();

    const std::string& unitId() const { return unitId_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    bool destroyed() const { return destroyed_; }
    bool hidden() const { return hidden_; }
    bool loading() const { return load_ != nullptr; }
    const std::optional<AdCreative>& creative() const { return creative_; }
    // Drawn in this frame: shown, not destroyed, holding an advertisement.
    bool onScreen() const { return !destroyed_ && !hidden_ && creative_.has_value(); }
    // Where the view sits on the current screen (GUI pixels, y downwards).
    Rect rect() const;
    // The view's size in pixels of the current screen.
    Vec2 pixelSize() const;

private:
    friend class MobileAds;
    void pollLoad(double now);
    void detach() { sdk_ = nullptr; }

    MobileAds* sdk_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::unique_ptr<AdNetworkLoad> load_;
    std::optional<AdCreative> creative_;
};

}  // namespace vx::sdk
