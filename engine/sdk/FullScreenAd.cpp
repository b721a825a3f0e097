/*
 * Carries a full-screen advertisement through its states: startLoad() begins a request, pollLoad()
 * turns its result into Loaded or Idle, and show() asks MobileAds to put it on screen. Load events
 * are posted to MobileAds rather than raised here, after the new state has been set.
 */
#include "engine/sdk/FullScreenAd.h"

#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/MobileAds.h"
#include "engine/time/Time.h"

namespace vx::sdk {

FullScreenAd::FullScreenAd(MobileAds& sdk, Format format, std::string unitId)
    : sdk_(&sdk), format_(format), unitId_(std::move(unitId)) {}

FullScreenAd::~FullScreenAd() = default;

bool FullScreenAd::isLoaded() const { return sdk_ && state_ == State::Loaded && !sdk_->covering(); }

void FullScreenAd::show() {
    if (!isLoaded()) return;
    // With this quirk the advertisement is used up without being put on screen: isLoaded() turns
    // false and requestShow() is not called.
    if (sdk_->settings.quirks.stallOnShow) {
        state_ = State::Shown;
        return;
    }
    state_ = State::Showing;
    sdk_->requestShow(shared_from_this());
}

void FullScreenAd::startLoad(const AdRequest& request) {
    // The advertisement on screen stays until it is closed; a destroyed one never loads again.
    if (!sdk_ || state_ == State::Destroyed || state_ == State::Showing) return;
    World& world = sdk_->world();
    const Platform& platform = world.platform();
    const AdLoadQuery query{sdk_->settings.appId, unitId_, format_ == Format::Rewarded ? "rewarded" : "interstitial",
                            sdk_->nextLoadNumber(unitId_), platform.screenWidth > platform.screenHeight};
    NetSystem* net = world.system<NetSystem>();
    // Replaces a load still running; the advertisement held so far is dropped below, so a failed
    // load leaves nothing to show.
    load_ = std::make_unique<AdNetworkLoad>(net ? &net->client() : nullptr, sdk_->settings.networkUrl,
                                            adLoadForm(query, request), world.time().realtimeAsDouble(),
                                            sdk_->settings.loadTimeLimit);
    creative_.reset();
    state_ = State::Loading;
    sdk_->loadStarted(unitId_);
}

void FullScreenAd::markDestroyed() {
    state_ = State::Destroyed;
    load_.reset();
    creative_.reset();
}

bool FullScreenAd::pollLoad(double now) {
    if (!load_ || !load_->poll(now)) return false;
    // load_ is emptied so that one load reports one result; later polls return false until a new
    // load starts.
    const std::unique_ptr<AdNetworkLoad> load = std::move(load_);
    const uint64_t frame = sdk_->world().time().frameCount();
    if (load->creative()) {
        creative_ = load->creative();
        state_ = State::Loaded;
        sdk_->post(shared_from_this(), frame, [](FullScreenAd& ad) { ad.events.loaded.raise(); });
    } else {
        state_ = State::Idle;
        // The message is copied into the callback because the load ends with this function.
        sdk_->post(shared_from_this(), frame,
                   [message = load->error()](FullScreenAd& ad) { ad.events.failedToLoad.raise(message); });
    }
    return true;
}

}  // namespace vx::sdk
