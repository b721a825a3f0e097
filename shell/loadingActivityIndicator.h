#pragma once
// The spinner on the scene object kObjectName that covers every scene change. It is kept
// across scene loads (a second one destroys itself at creation), shows while a scene loads or
// a timed show runs, stays two frames after both end, and can be forced off for three frames
// through timeOut (the optimiser does so while it changes the resolution). While it is shown,
// banners stay away (VorlaneAdsManager's class-wide dontShowBannerLoading).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/task/Task.h"

namespace vx {

class World;

class loadingActivityIndicator : public Component {
public:
    static constexpr std::string_view kObjectName = "Loading Indicator";
    // The indicator on kObjectName, or null while that object does not exist.
    static loadingActivityIndicator* find(World& world);

    bool ObjectActive = false;
    TexturePtr loadImage;
    TexturePtr backgroundTexture;
    bool fullScreenBackground = false;
    // The label's font; the GUI draws every text in the app's font family, so this only
    // decides whether "LOADING ..." is drawn (empty: no label).
    std::string myFont;
    float myProportion = 0;
    float rotAngle = 0;
    float savedTime = 0;
    int32_t setToFront = -3000000;
    bool timeOut = false;
    int32_t timeCount = 4;
    bool keepAcrossScenes = true;
    int32_t ObjectActiveTimer = 2;
    bool timerRunning = false;

    // Keeps the spinner on for `seconds` of game time (a task of this component).
    void loadingTimer(double seconds);

    void awake() override;
    void update() override;
    void onGui() override;

private:
    Task timedShow(double seconds);
};

}  // namespace vx
