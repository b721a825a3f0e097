#pragma once
// The contract every banner provider on a child of "VorlaneAdsManager" keeps, so the manager
// treats the network adapters and the house banners alike:
//   ShowAd()      show the banner, creating it when needed
//   RemoveAd()    hide it (what it holds stays for the next show)
//   RefreshAd()   show it again
//   CheckAd()     "adOK" (showing), "adNotOK" (none yet) or "error" (failed)
//   SetPosition() "top", "bottom" or "nobanner"
#include <string>
#include <string_view>

namespace vx {

class BannerProvider {
public:
    virtual ~BannerProvider() = default;
    virtual void ShowAd() = 0;
    virtual void RemoveAd() = 0;
    virtual void RefreshAd() = 0;
    virtual std::string CheckAd() = 0;
    virtual void SetPosition(std::string_view position) = 0;

    // Whether its banner is on the screen in this frame, whatever CheckAd() answers: what the
    // run summary records and what the manager keeps to one banner at a time.
    virtual bool bannerOnScreen() const = 0;
    // Counts the banners it has put up: a new advertisement in the same place is a new showing.
    virtual int bannerSerial() const = 0;
    // Its name in removeAllAds() and in the run summary: "adx", "admob", "vorlane", "house", "windows".
    virtual std::string_view providerName() const = 0;
};

}  // namespace vx
