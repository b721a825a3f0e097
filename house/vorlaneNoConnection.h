#pragma once
// The page the ad player shows instead of an advertisement while the device is offline: a
// full-screen canvas of the UI layer with a circular countdown. It stays for `timerSeconds` of
// game time, or until the network is back, then reports to the ad player ("VorlaneNoConnection"
// on the parent). A pause of the app starts the wait over.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace vx {

class SceneObject;

class vorlaneNoConnection : public Component {
public:
    float timerSeconds = 15;
    bool started = false;
    Ref<SceneObject> adCanvas;  // per scene
    Ref<SceneObject> timer;     // per scene: carries the vorlaneTimer
    bool debugMessages = false;
    bool pauseCounting = false;

    void start() override;
    void onApplicationPause(bool paused) override { pauseCounting = paused; }

    // Starts the page. False when it cannot come up (game time runs slowed or frozen): then
    // nothing is shown and nothing will be reported.
    bool showNoConnectionInterstitial();

private:
    Task showTask();
    bool reachable() const;
    void trace(const std::string& line) const;

    bool checkedDuplicates_ = false;
};

}  // namespace vx
