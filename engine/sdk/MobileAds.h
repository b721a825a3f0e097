#pragma once
// The mobile-ads SDK stand-in of a world: it loads advertisements from our ad network over
// HTTP, delivers their events on the main thread, and shows one full-screen advertisement at a
// time over the app. While one is up the app counts as paused, as on a phone: the world is
// suspended (no component runs) and the platform reports the pause; only the overlay runs.
//
// Frame points: loads move on and due events are delivered in beforeUpdate (step 1, after the
// platform's pause events); shown banner views and then the full-screen overlay draw and take
// taps in renderOverApp, over the game's GUI and the canvases over it (no banner is drawn while
// the overlay covers the app); a show or a resume takes effect in afterFrame, so the app pauses
// and resumes between frames.
//
// Closing follows settings.closeOrder:
//   closed-first:  "closed" in the next frame, the app resumes at the end of that frame;
//   resume-first:  the app resumes at the end of this frame, "closed" comes
//                  quirks.closedDelayFrames frames after the resume frame.
// A rewarded video raises "rewarded" when it has run to its end (before "closed", unless
// quirks.rewardAfterClosed puts it right behind it).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/gui/Gui.h"
#include "engine/sdk/AdCloseOrder.h"
#include "engine/sdk/AdOverlay.h"

namespace vx {
class World;
}

namespace vx::sdk {

class BannerView;
class FullScreenAd;
class RewardBasedVideoAd;

// What a misbehaving SDK does: test switches, also used by the soak.
struct SdkQuirks {
    int closedDelayFrames = 1;       // resume-first: frames between the resume frame and "closed"
    bool noClosedEvent = false;      // "closed" never comes
    bool closedTwice = false;        // "closed" comes a second time two frames after the first
    bool rewardAfterClosed = false;  // "rewarded" comes right behind "closed"
    bool stallOnShow = false;        // show() takes the advertisement but nothing comes on screen
};

struct MobileAdsSettings {
    std::string networkUrl;  // where loads are asked (the server + "/adnetwork/load")
    std::string appId;       // sent with every load
    AdCloseOrder closeOrder = AdCloseOrder::ClosedFirst;
    // A simulated viewer closes each advertisement half a second after it may (headless runs).
    bool viewerAutopilot = false;
    double loadTimeLimit = 30;  // seconds of real time before a load fails as timed out
    SdkQuirks quirks;
};

class MobileAds final : public WorldSystem {
public:
    // The world's stand-in, added to it when missing.
    static MobileAds& of(World& world);

    explicit MobileAds(World& world);
    ~MobileAds() override;

    MobileAdsSettings settings;
    // Every load as it goes out to the network, with its ad unit (tests and the soak listen).
    Event<const std::string&> loadStarted;

    RewardBasedVideoAd& rewardedVideo() { return *rewarded_; }

    // A full-screen advertisement covers the app: from show() until the app has resumed.
    bool covering() const { return pendingOpen_ || overlay_ || resumeAtFrame_; }
    // The advertisement on screen, or null.
    const FullScreenAd* onScreenAd() const;
    const AdOverlay* overlay() const { return overlay_.get(); }
    // What the overlay drew in the last frame (GUI pixels).
    const GuiDisplayList& overlayList() const { return gui_.displayList(); }

    // The viewer's two actions; the overlay's buttons call them. Close does nothing while the
    // advertisement may not be closed yet, click opens its link with the operating system.
    void closeAd();
    void clickAd();

    // The banner views alive, in creation order, and what they drew in the last frame.
    std::vector<std::shared_ptr<BannerView>> bannerViews() const;
    const GuiDisplayList& bannerList() const { return bannerGui_.displayList(); }

    // Called by the advertisements.
    void track(const std::shared_ptr<FullScreenAd>& ad);
    void track(const std::shared_ptr<BannerView>& view);
    long nextLoadNumber(const std::string& unitId) { return ++loadNumbers_[unitId]; }
    void requestShow(const std::shared_ptr<FullScreenAd>& ad);
    void post(const std::shared_ptr<FullScreenAd>& ad, uint64_t frame, std::function<void(FullScreenAd&)> raise);
    World& world() const { return world_; }

    void beforeUpdate(World&) override;
    // Banner views and the full-screen advertisement are the device's own views: they lie over
    // everything the app draws, the GUI and the canvases over it included.
    void renderOverApp(World& world, Renderer& renderer) override {
        drawBanners(world, renderer);
        drawFullScreen(world, renderer);
    }
    void afterFrame(World&) override;

private:
    struct Pending {
        uint64_t frame;
        std::weak_ptr<FullScreenAd> ad;
        std::function<void(FullScreenAd&)> raise;
    };

    uint64_t frameNow() const;
    void pollLoads();
    void drawBanners(World& world, Renderer& renderer);
    void drawFullScreen(World& world, Renderer& renderer);
    void clickBanner(BannerView& view);
    // The black strip a banner view lies on, across the screen (GUI pixels).
    Rect bannerStrip(Rect view) const;
    // Hands the touches that begin on a shown view to the views, as a phone does.
    void claimTouches();
    void deliverDueEvents();
    // Opens a requested advertisement, resumes the app when due.
    void applyDue();
    void open(std::shared_ptr<FullScreenAd> ad);
    void finishRewarded(FullScreenAd& ad);
    void runAutopilot();
    void setCovered(bool covered);

    World& world_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    std::vector<std::weak_ptr<FullScreenAd>> ads_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::map<std::string, long> loadNumbers_;
    std::vector<Pending> pending_;
    std::shared_ptr<FullScreenAd> pendingOpen_;
    std::unique_ptr<AdOverlay> overlay_;
    std::optional<uint64_t> resumeAtFrame_;
    bool rewardOwed_ = false;     // the video ran to its end; "rewarded" goes behind "closed"
    bool rewardGiven_ = false;
    double closableSince_ = -1;   // the autopilot's clock
    int autopilotPress_ = 0;      // 0 none, 1 down sent, 2 up sent
    bool inFrame_ = false;        // between beforeUpdate and afterFrame
    Gui gui_;
    Gui bannerGui_;
    std::vector<Rect> touchRegions_;  // claimTouches' list, kept so a frame allocates nothing
    TexturePtr disc_;
};

}  // namespace vx::sdk
