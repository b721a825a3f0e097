#pragma once
// The maker's in-house interstitial on a child of "VorlaneVideoAds": one picture page fetched
// from the maker's server, cached on the device and shown when the ad player's walk reaches
// "vorlaneinterstitial". The page flies in spinning and growing from the screen's centre, then
// shows a close button in the top-right corner; a click anywhere else opens the advertised app
// through the redirect protocol. While it is shown every UI input receiver is off. Closing it
// (button, Back key, or coming back from its store link) reports to the ad player
// ("VorlaneInterstitial" on the parent) and fetches the next page.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiStyle.h"
#include "engine/net/Form.h"
#include "engine/gfx/Texture.h"
#include "engine/task/Task.h"

namespace vx {

class UiInputReceiver;

class vorlaneInterstitial : public Component {
public:
    static constexpr float kFlyInOver = 1e12f;

    bool autoRotateScreenOrientation = false;
    std::string isReady;
    bool readyToShow = false;
    TexturePtr ImagePortrait;
    TexturePtr ImageLandscape;
    float sizeInterstitial = 0;
    bool started = false;
    std::vector<Ref<UiInputReceiver>> grObjects;
    float myProportion = 0;
    std::string myInterstitialUrl;
    std::string myRedirectURL;
    std::string myRedirectFilename;
    // Empty: the platform's server + its path, at creation.
    std::string myInterstitialUrlAndroid;
    std::string myRedirectURLAndroid;
    std::string myInterstitialUrlIos;
    std::string myRedirectURLIos;
    std::string myInterstitialUrlWindowsPhone;
    std::string myRedirectURLWindowsPhone;
    bool interstitialActive = false;
    float rotAngle = 0;
    float savedTime = 0;
    int32_t setToFront = -999995;
    GuiStyle myGuiStyle;  // per scene: its background is the close icon
    std::string orientation;
    bool debugMessages = false;

    void awake() override;
    void update() override;
    void onGui() override;
    void onApplicationPause(bool paused) override;

    void showVlInterstitial();
    void blockCanvas();
    void resumeCanvas();
    Task getIntersticials();

private:
    bool orientationMismatch() const;
    void chooseEndpoints();
    void restartLoading();
    void close();
    Task loadPicture(std::string fileName, std::string url, Form form, std::string pageName, bool portrait);
    void trace(const std::string& line) const;

    TaskId loading_ = 0;
};

}  // namespace vx
