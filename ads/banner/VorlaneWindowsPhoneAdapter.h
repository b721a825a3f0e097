#pragma once
// The Windows host banner (provider code 6) on the child "WindowsBanner" of "VorlaneAdsManager":
// it draws nothing itself but raises the contract as events towards a Windows host, which
// draws the banner and writes ErrorReceived when it fails. On Android nobody listens, so it
// never fills; the manager reports it as "OSnotSupported" without asking.
#include <cstdint>
#include <optional>
#include <string>

#include "ads/banner/BannerProvider.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace vx {

class VorlaneWindowsPhoneAdapter : public Component, public BannerProvider {
public:
    static constexpr std::string_view kObjectName = "WindowsBanner";
    enum class placementEnum { bot = 0, top = 1, right = 2, left = 3 };

    std::string wpApplicationIdWSA, wpAdUnitIdWSA, wpApplicationIdPhone, wpAdUnitIdPhone;
    std::string wpApplicationId, wpAdUnitId;
    int32_t widthWSA = 728, heightWSA = 90, widthPhone = 480, heightPhone = 80;
    int32_t width = 480, height = 80;
    placementEnum adAlignement = placementEnum::top;
    std::string alignement = "top";
    bool _bannerCreated = false;
    bool error = false;
    bool adOK = false;
    std::optional<std::string> ErrorReceived;
    bool DebugOn = false;
    bool test = false;

    Event<VorlaneWindowsPhoneAdapter&> displayAdsEvent, hideAdsEvent, resizeAdsEvent, changeAlignementEvent, setIdEvent;

    void start() override;
    void update() override;
    // The test panel (with `test`): touches and keys raise the host's events by hand.
    void onGui() override;

    void createBanner();
    void ShowAd() override;
    void RemoveAd() override;
    void RefreshAd() override;
    std::string CheckAd() override;
    void SetPosition(std::string_view position) override;
    // The host draws the banner; on screen as far as the app can tell once it was told to show.
    bool bannerOnScreen() const override { return adOK && !error && displayAdsEvent.size() > 0; }
    int bannerSerial() const override { return 0; }
    std::string_view providerName() const override { return "windows"; }

private:
    static std::string alignementText(placementEnum alignment);
};

}  // namespace vx
