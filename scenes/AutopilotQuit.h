#pragma once
// Leaves the app the way a player does, for headless runs (--autopilot-quit): from startAt (real
// seconds) on it presses Back, taps "quit" in the quit menu, answers the rating prompt (yes,
// three stars, OK), closes the post-roll page and gives the rate-it-now dialog four stars and
// OK, which quits the app. Each step is a tap on what is on screen, half a second apart, so the
// dialogs take the same input a player's touches would give them. Kept across scene loads.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vx::scenes {

class AutopilotQuit : public Component {
public:
    double startAt = 0;

    void awake() override;
    void update() override;

private:
    bool nextStep();
    bool tapObject(const SceneObject* object);
    void tap(Vec2 topLeftPixels);

    // What the next frame lets go of: a press lasts one frame.
    enum class Release { None, Back, Touch };

    bool backPressed_ = false;
    Release release_ = Release::None;
    Vec2 touch_;
    double nextAt_ = 0;
};

}  // namespace vx::scenes
