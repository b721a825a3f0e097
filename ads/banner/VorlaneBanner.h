#pragma once
// The maker's downloaded banner (provider code 2) on the child "VorlaneBanner" of
// "VorlaneAdsManager": at every show it fetches a banner picture from the house-ads endpoint,
// draws it in the GUI pass at its anchor, and a click asks the server where it leads (the
// redirect protocol).
//
// idle -> downloading (loadingStatus) -> shown (showBanner, adOK) or failed (error) -> hidden
// by RemoveAd (picture kept) -> a new show downloads again.
#include <optional>
#include <string>

#include "ads/banner/HouseBanner.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace VorlaneWeb {
class VLWeb;
}

namespace vx {

class VorlaneBanner : public HouseBanner {
public:
    static constexpr std::string_view kObjectName = "VorlaneBanner";
    static constexpr std::string_view kBannerPath = "/android/ad/houseads/houseads.pl";
    static constexpr std::string_view kRedirectPath = "/android/ad/appspot/redirect.pl";

    std::string myBannerUrlAndroid;    // empty: the Android server + kBannerPath
    std::string myRedirectURLAndroid;  // empty: the Android server + kRedirectPath
    std::string myBannerUrl;
    std::string myRedirectURL;
    float bannerSizeWidth = 320;
    float bannerSizeHeight = 50;
    bool LeftTop = false, MiddleTop = false, RightTop = false, LeftMiddle = false, Middle = false,
         RightMiddle = false, LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int32_t setToFront = -1000000;
    TexturePtr tempImage;
    std::string myPictureName;
    bool _bannerCreated = false;
    bool bannerShowed = false;
    bool showBanner = false;
    bool loadingStatus = false;
    bool error = false;
    bool adOK = false;
    bool printDebug = false;
    bool showTestGUIButtons = false;

    void awake() override;
    void onGui() override;
    void onDestroy() override;

    void createBanner();
    void ShowAd() override;
    void RemoveAd() override;
    void RefreshAd() override;
    std::string CheckAd() override;
    void SetPosition(std::string_view position) override;
    bool bannerOnScreen() const override { return _bannerCreated && showBanner && imageWidth > 0; }
    int bannerSerial() const override { return downloads_; }
    std::string_view providerName() const override { return "vorlane"; }

    // The anchor the nine flags select (the later flag wins), or -1 with none set.
    int anchorIndex() const;

private:
    Task download();
    void click();
    void trace(std::string_view text);

    Ref<VorlaneWeb::VLWeb> retrieval_;
    TaskId downloadTask_ = 0;
    int downloads_ = 0;
};

}  // namespace vx
