#pragma once
// What the two adapters on banner views of the mobile-ads SDK share (VorlaneAdxAdapter on the
// ad-exchange units, VorlaneAdMobAndroidIOSAdapter on the network's own): the provider
// contract over one banner view, the age-dependent request extras, and the view's rebuild
// after a rotation, a scene load or a change of position.
//
// The view: none -> created and loading (_bannerCreated, not adLoaded) -> loaded (adLoaded,
// adOK when shown) -> hidden by RemoveAd (kept) -> shown again with a new request, or created
// anew. A failed load destroys the view, so the next show creates a new one.
#include <memory>
#include <string>
#include <string_view>

#include "ads/banner/BannerProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneTypes.h"
#include "engine/sdk/AdRequest.h"
#include "engine/sdk/BannerView.h"

namespace vx {

class SdkBannerAdapter : public Component, public BannerProvider {
public:
    static constexpr int32_t kMarkerDepth = -99999999;

    sdk::AdPosition placement = sdk::AdPosition::Bottom;
    sdk::AdSize bannerFormat = sdk::AdSize::smartBanner();
    bool _bannerCreated = false;
    std::shared_ptr<sdk::BannerView> bannerView;
    bool error = false;
    bool adOK = false;
    bool adLoaded = false;
    std::string myOrientation;
    std::string previousOrientation;
    bool levelWasLoaded = false;

    void ShowAd() override;
    void RemoveAd() override;
    void RefreshAd() override;
    std::string CheckAd() override;
    void SetPosition(std::string_view position) override;
    bool bannerOnScreen() const override { return bannerView && bannerView->onScreen(); }
    int bannerSerial() const override { return loads_; }

    void createBanner();
    // The request of the next load: the test request, or one with the age extras.
    sdk::AdRequest request();
    // The age-dependent extras read from the global variables object, added to `builder`.
    static sdk::AdRequestBuilder& addAgeExtras(World& world, sdk::AdRequestBuilder& builder);

    void onEnable() override;
    void onDisable() override;
    void onGui() override;
    void onDestroy() override;

protected:
    // The ad unit the next view is made for.
    virtual std::string unitForNewView() = 0;
    // The test switch's request (testAdx / testAdMob).
    virtual bool testRequests() const = 0;
    virtual sdk::AdRequest testRequest() const = 0;
    // "adx" or "admob", for the manager's ShouldIBeActive().
    virtual std::string_view marker() const = 0;
    virtual bool tracing() const = 0;
    virtual void drawBackground(float markerY) { (void)markerY; }
    void trace(std::string_view text);

private:
    bool onPhone() const;
    std::string orientationName() const;
    void createView();
    void recreate();
    void hideView();
    void subscribe(sdk::BannerView& view);

    Event<const SceneInfo&>::Connection sceneLoaded_;
    int loads_ = 0;
};

}  // namespace vx
