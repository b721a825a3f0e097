/*
 * Runs a banner's loads against the ad network and works out where it sits on the screen. create()
 * registers the view with MobileAds, loadAd() starts a request, and pollLoad() later takes its
 * result and raises one event. Once detach() has cleared sdk_, loads are ignored and the geometry
 * is empty.
 */
#include "engine/sdk/BannerView.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/MobileAds.h"
#include "engine/time/Time.h"

namespace vx::sdk {

std::shared_ptr<BannerView> BannerView::create(World& world, std::string unitId, AdSize size, AdPosition position) {
    MobileAds& sdk = MobileAds::of(world);
    auto view = std::make_shared<BannerView>(sdk, std::move(unitId), size, position);
    sdk.track(view);
    return view;
}

BannerView::BannerView(MobileAds& sdk, std::string unitId, AdSize size, AdPosition position)
    : sdk_(&sdk), unitId_(std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest& request) {
    if (!sdk_ || destroyed_) return;
    World& world = sdk_->world();
    const Platform& platform = world.platform();
    const AdLoadQuery query{sdk_->settings.appId, unitId_, "banner", sdk_->nextLoadNumber(unitId_),
                            platform.screenWidth > platform.screenHeight};
    NetSystem* net = world.system<NetSystem>();
    // Assigning drops a load still running. creative_ is left alone, so a banner already on screen
    // stays until a new one arrives, even if this load fails.
    load_ = std::make_unique<AdNetworkLoad>(net ? &net->client() : nullptr, sdk_->settings.networkUrl,
                                            adLoadForm(query, request), world.time().realtimeAsDouble(),
                                            sdk_->settings.loadTimeLimit);
    sdk_->loadStarted(unitId_);
}

void BannerView::destroy() {
    destroyed_ = true;
    load_.reset();
    creative_.reset();
}

void BannerView::pollLoad(double now) {
    if (!load_) return;
    if (!load_->poll(now)) return;
    // Emptying load_ before the events lets a handler call loadAd() without its new load being
    // lost, and the local keeps the error text alive while it is raised.
    const std::unique_ptr<AdNetworkLoad> load = std::move(load_);
    // The events may destroy the view or drop the last owner's hold on it.
    const std::shared_ptr<BannerView> self = shared_from_this();
    if (load->creative()) {
        creative_ = load->creative();
        events.loaded.raise();
    } else {
        events.failedToLoad.raise(load->error());
    }
}

Vec2 BannerView::pixelSize() const {
    if (!sdk_) return {};
    const Platform& platform = sdk_->world().platform();
    // 160 dpi is one pixel per dp; an unknown or lower dpi counts as that.
    const float density = platform.dpi > 0 ? std::max(1.0f, platform.dpi / 160.0f) : 1.0f;
    const float screenW = static_cast<float>(platform.screenWidth);
    const float screenH = static_cast<float>(platform.screenHeight);
    if (!size_.fullWidth) return {static_cast<float>(size_.width) * density, static_cast<float>(size_.height) * density};
    const float heightDp = screenH / density;
    // At 1080 x 1920 and 480 dpi the density is 3 and the height 640 dp, so the banner is 50 dp or
    // 150 pixels high.
    const float bannerDp = heightDp <= 400 ? 32.0f : heightDp <= 720 ? 50.0f : 90.0f;
    return {screenW, bannerDp * density};
}

Rect BannerView::rect() const {
    if (!sdk_) return {};
    const Vec2 size = pixelSize();
    const float screenW = static_cast<float>(sdk_->world().platform().screenWidth);
    const float screenH = static_cast<float>(sdk_->world().platform().screenHeight);
    // A 960-pixel banner on a 1080-pixel screen starts at x = 60.
    const float x = (screenW - size.x) * 0.5f;
    const float y = position_ == AdPosition::Top ? 0.0f : screenH - size.y;
    return {x, y, size.x, size.y};
}

}  // namespace vx::sdk
