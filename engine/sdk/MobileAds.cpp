/*
 * Runs the life of advertisements inside the world's frame. Advertisements register through track,
 * and beforeUpdate polls their loads and then raises the events that have come due. Showing,
 * closing and full-screen clicks never raise events directly: they go through post into pending_,
 * stamped with the earliest frame that may deliver them. A requested show waits in pendingOpen_,
 * becomes overlay_ in applyDue, and after closing leaves resumeAtFrame_ behind until the app runs
 * again. The frame must go beforeUpdate, renderOverApp, afterFrame, because inFrame_ decides
 * whether a show or close waits for the frame's end.
 */
#include "engine/sdk/MobileAds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/gfx/Renderer.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/RewardBasedVideoAd.h"
#include "engine/time/Time.h"

namespace vx::sdk {
namespace {

// A white filled circle with a soft rim: the countdown's and the close button's face.
TexturePtr makeDisc(int size) {
    auto disc = std::make_shared<Texture>(size, size);
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            // Alpha is the distance from the pixel's centre to the circle's edge, cut to 0..1,
            // which gives a rim one pixel wide. With size 96 the radius is 48: pixel (0, 47) lies
            // about 47.5 from the centre and gets alpha 0.5, while pixels near the middle are
            // clamped to 1.
            const float inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            disc->setPixel(x, y, {1, 1, 1, inside});
        }
    disc->wrapMode = WrapMode::Clamp;
    disc->name = "ad disc";
    disc->apply();
    return disc;
}

constexpr double kAutopilotWait = 0.5;  // seconds between "may close" and the viewer's tap

}  // namespace

MobileAds& MobileAds::of(World& world) {
    if (auto* sdk = world.system<MobileAds>()) return *sdk;
    return world.addSystem(std::make_unique<MobileAds>(world));
}

MobileAds::MobileAds(World& world) : world_(world), disc_(makeDisc(96)) {
    // The rewarded video is tracked like the others, so it is polled and detached with them, but
    // rewarded_ also keeps it alive as long as the SDK.
    rewarded_ = std::make_shared<RewardBasedVideoAd>(*this);
    track(rewarded_);
}

MobileAds::~MobileAds() {
    // Advertisements their owners still hold must not reach back into a gone SDK.
    for (auto& weak : ads_)
        if (auto ad = weak.lock()) ad->detach();
    for (auto& weak : banners_)
        if (auto view = weak.lock()) view->detach();
}

// Only weak references are kept: the owner decides how long a view lives, and pollLoads drops the
// expired entries.
void MobileAds::track(const std::shared_ptr<BannerView>& view) { banners_.push_back(view); }

std::vector<std::shared_ptr<BannerView>> MobileAds::bannerViews() const {
    std::vector<std::shared_ptr<BannerView>> views;
    for (const auto& weak : banners_)
        if (auto view = weak.lock(); view && !view->destroyed()) views.push_back(std::move(view));
    return views;
}

const FullScreenAd* MobileAds::onScreenAd() const { return overlay_ ? overlay_->ad().get() : nullptr; }

void MobileAds::track(const std::shared_ptr<FullScreenAd>& ad) { ads_.push_back(ad); }

void MobileAds::requestShow(const std::shared_ptr<FullScreenAd>& ad) {
    pendingOpen_ = ad;
    // Inside a frame the request waits for afterFrame, so components are not suspended halfway
    // through their updates; between frames it opens at once.
    if (!inFrame_) applyDue();
}

// Holds the advertisement weakly, so an event whose advertisement is gone by its frame is dropped
// without being raised.
void MobileAds::post(const std::shared_ptr<FullScreenAd>& ad, uint64_t frame, std::function<void(FullScreenAd&)> raise) {
    pending_.push_back({frame, ad, std::move(raise)});
}

// Between two frames (a test, the soak) an action counts as taken in the frame just ended.
uint64_t MobileAds::frameNow() const { return world_.time().frameCount(); }

void MobileAds::beforeUpdate(World&) {
    inFrame_ = true;
    // Loads go first, so an event that a load posts for the current frame is still delivered in
    // this same step.
    pollLoads();
    deliverDueEvents();
}

void MobileAds::pollLoads() {
    const double now = world_.time().realtimeAsDouble();
    std::erase_if(ads_, [](const std::weak_ptr<FullScreenAd>& ad) { return ad.expired(); });
    // Looping by index up to a size taken beforehand lets pollLoad track new advertisements: the
    // vector may grow without breaking the loop, and the newcomers are first polled in the next
    // frame.
    const size_t count = ads_.size();
    for (size_t i = 0; i < count; ++i)
        if (auto ad = ads_[i].lock()) ad->pollLoad(now);
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& view) { return view.expired(); });
    const size_t views = banners_.size();
    for (size_t i = 0; i < views; ++i)
        if (auto view = banners_[i].lock()) view->pollLoad(now);
}

void MobileAds::deliverDueEvents() {
    const uint64_t now = frameNow();
    std::vector<Pending> batch;
    // The queue is emptied into a local batch first, since a handler may call post while the batch
    // is walked. Whatever it posts lands in the fresh pending_ and waits at least until the next
    // call, even when its frame is already due.
    batch.swap(pending_);
    std::vector<Pending> later;
    for (Pending& event : batch) {
        if (event.frame > now) {
            later.push_back(std::move(event));
            continue;
        }
        auto ad = event.ad.lock();
        if (ad && ad->state() != FullScreenAd::State::Destroyed) event.raise(*ad);
    }
    // Events posted by the handlers come after the ones that were already waiting.
    later.insert(later.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_ = std::move(later);
}

void MobileAds::drawBanners(World& world, Renderer& renderer) {
    const Platform& platform = world.platform();
    // The pass runs even while a full-screen advertisement covers the app, so bannerList is then
    // empty instead of holding the last banners.
    bannerGui_.beginPass(world.input().nativeTouches(), platform.screenWidth, platform.screenHeight);
    std::shared_ptr<BannerView> clicked;
    if (!covering()) {
        bannerGui_.beginComponent(0);
        for (const std::weak_ptr<BannerView>& weak : banners_) {
            std::shared_ptr<BannerView> view = weak.lock();
            if (!view || !view->onScreen()) continue;
            const Rect r = view->rect();
            bannerGui_.color = Color::black();
            bannerGui_.box(bannerStrip(r));
            bannerGui_.color = Color::white();
            const TexturePtr& picture = view->creative()->picture;
            if (picture ? bannerGui_.button(r, picture, GuiStyle{}) : bannerGui_.button(r, view->creative()->title))
                clicked = view;
        }
    }
    bannerGui_.endPass();
    if (!bannerGui_.displayList().empty()) renderer.drawGui(bannerGui_.displayList());
    // The click is handled after the pass has ended and the loop is over, so its handlers may
    // create or destroy banner views; the shared pointer keeps the clicked one alive meanwhile.
    if (clicked) clickBanner(*clicked);
}

// Banner events are raised directly during rendering, unlike those of full-screen advertisements,
// which wait for the next frame.
void MobileAds::clickBanner(BannerView& view) {
    if (!view.creative()->clickUrl.empty()) world_.platform().openUrl(view.creative()->clickUrl);
    view.events.opening.raise();
    view.events.leavingApplication.raise();
}

void MobileAds::drawFullScreen(World& world, Renderer& renderer) {
    if (!overlay_) {
        // One empty pass after the overlay has gone replaces its leftover display list, so
        // overlayList stops reporting it; later frames skip this.
        if (!gui_.displayList().empty()) {
            gui_.beginPass(world.input().nativeTouches(), 0, 0);
            gui_.endPass();
        }
        return;
    }
    const Platform& platform = world.platform();
    gui_.beginPass(world.input().nativeTouches(), platform.screenWidth, platform.screenHeight);
    gui_.beginComponent(0);
    const AdOverlay::Action action = overlay_->frame(gui_, world.time().unscaledDeltaTime());
    gui_.endPass();
    renderer.drawGui(gui_.displayList());

    // The overlay stays finished for many frames, so the two flags make the reward happen once.
    // This runs before closeAd: if the video ends and is closed in the same frame, "rewarded" is
    // queued ahead of "closed".
    if (overlay_->rewarded() && overlay_->finished() && !rewardGiven_ && !rewardOwed_) finishRewarded(*overlay_->ad());
    if (action == AdOverlay::Action::Close) closeAd();
    else if (action == AdOverlay::Action::Click) clickAd();
    else if (settings.viewerAutopilot) runAutopilot();
}

void MobileAds::finishRewarded(FullScreenAd& ad) {
    if (settings.quirks.rewardAfterClosed) {
        // Only noted here; closeAd queues the event once the frame of "closed" is known.
        rewardOwed_ = true;
        return;
    }
    rewardGiven_ = true;
    post(ad.shared_from_this(), frameNow() + 1, [](FullScreenAd& video) {
        static_cast<RewardBasedVideoAd&>(video).rewarded.raise();
    });
}

void MobileAds::runAutopilot() {
    if (!overlay_->closable()) return;
    const double now = world_.time().realtimeAsDouble();
    // A negative value means the clock has not started. If closing becomes possible at 10.0, the
    // press goes out in the first frame at or after 10.5 and the release in the following one.
    if (closableSince_ < 0) closableSince_ = now;
    // A rewarded video is watched to its end, like an interstitial's countdown.
    if (overlay_->rewarded() && !overlay_->finished()) return;
    if (now < closableSince_ + kAutopilotWait) return;
    // A tap that missed (the screen turned between its down and its up) is tried again.
    if (autopilotPress_ >= 2) {
        closableSince_ = now;
        autopilotPress_ = 0;
        return;
    }
    const Rect close = overlay_->closeRect();
    // The overlay's rectangles count y from the top, touches from the bottom. On a screen 800
    // high, a button at y 20 with height 40 is touched at y 760.
    const Vec2 touch{close.x + close.width * 0.5f,
                     static_cast<float>(world_.platform().screenHeight) - (close.y + close.height * 0.5f)};
    if (autopilotPress_ == 0) world_.input().pointerDown(0, touch);
    else world_.input().pointerUp(0, touch);
    ++autopilotPress_;
}

void MobileAds::closeAd() {
    if (!overlay_ || !overlay_->closable()) return;
    // A copy of the pointer, because the advertisement is still needed after the overlay that held
    // it is reset.
    std::shared_ptr<FullScreenAd> ad = overlay_->ad();
    overlay_.reset();
    ad->state_ = FullScreenAd::State::Shown;
    const uint64_t now = frameNow();
    const bool closedFirst = settings.closeOrder == AdCloseOrder::ClosedFirst;
    // Closing in frame 100 with closed-first gives "closed" in 101 and the resume at the end of
    // 101. With resume-first and a delay of 1, the app resumes at the end of 100 and "closed"
    // comes in 102. A negative delay counts as 0.
    const uint64_t closedFrame = closedFirst ? now + 1 : now + 1 + static_cast<uint64_t>(std::max(0, settings.quirks.closedDelayFrames));
    resumeAtFrame_ = closedFirst ? now + 1 : now;
    auto closed = [](FullScreenAd& shown) { shown.events.closed.raise(); };
    if (!settings.quirks.noClosedEvent) post(ad, closedFrame, closed);
    // Queued after "closed" for the same frame; delivery keeps the posting order, so the reward
    // follows it. It is posted even when noClosedEvent holds "closed" back.
    if (rewardOwed_)
        post(ad, closedFrame, [](FullScreenAd& video) { static_cast<RewardBasedVideoAd&>(video).rewarded.raise(); });
    if (settings.quirks.closedTwice && !settings.quirks.noClosedEvent) post(ad, closedFrame + 2, closed);
    if (!inFrame_) applyDue();
}

void MobileAds::clickAd() {
    if (!overlay_) return;
    std::shared_ptr<FullScreenAd> ad = overlay_->ad();
    if (ad->creative() && !ad->creative()->clickUrl.empty()) world_.platform().openUrl(ad->creative()->clickUrl);
    post(ad, frameNow() + 1, [](FullScreenAd& shown) { shown.events.leavingApplication.raise(); });
}

void MobileAds::afterFrame(World&) {
    applyDue();
    inFrame_ = false;
    // Comes after applyDue, so the regions match an overlay that has just opened or a cover that
    // has just been lifted.
    claimTouches();
}

Rect MobileAds::bannerStrip(Rect view) const {
    return {0, view.y, static_cast<float>(world_.platform().screenWidth), view.height};
}

void MobileAds::claimTouches() {
    const float height = static_cast<float>(world_.platform().screenHeight);
    touchRegions_.clear();
    if (overlay_) {
        // Square, so that the screen turning under the advertisement leaves no edge uncovered.
        const float side = std::max(height, static_cast<float>(world_.platform().screenWidth));
        touchRegions_.push_back({0, 0, side, side});
    } else if (!covering()) {
        for (const std::weak_ptr<BannerView>& weak : banners_) {
            const std::shared_ptr<BannerView> view = weak.lock();
            if (!view || !view->onScreen()) continue;
            const Rect strip = bannerStrip(view->rect());
            // Converts from GUI rows, counted from the top, to touch rows, counted from the
            // bottom: on a screen 800 high, a strip from 700 to 800 starts at 0.
            touchRegions_.push_back({strip.x, height - strip.yMax(), strip.width, strip.height});
        }
    }
    world_.input().setNativeRegions(touchRegions_);
}

void MobileAds::applyDue() {
    if (pendingOpen_) open(std::exchange(pendingOpen_, nullptr));
    if (resumeAtFrame_ && frameNow() >= *resumeAtFrame_) {
        resumeAtFrame_.reset();
        setCovered(false);
    }
}

void MobileAds::open(std::shared_ptr<FullScreenAd> ad) {
    overlay_ = std::make_unique<AdOverlay>(ad, disc_);
    // The flags and the autopilot's state belong to one showing; left over from the previous one
    // they would withhold the next reward or mistime the tap.
    rewardOwed_ = rewardGiven_ = false;
    closableSince_ = -1;
    autopilotPress_ = 0;
    setCovered(true);
    post(ad, frameNow() + 1, [](FullScreenAd& shown) { shown.events.opening.raise(); });
}

void MobileAds::setCovered(bool covered) {
    world_.setSuspended(covered);
    world_.platform().setPaused(covered);
}

}  // namespace vx::sdk
