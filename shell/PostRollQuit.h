#pragma once
// Leaving the app from the start scene's post-roll: a dialog that still has a question for the
// player (the rate-it-now dialog, once per installation) takes the quit over, shows itself and
// quits the app after the answer. The conductor of the start scene quits through quitApp().
#include <functional>

namespace vx {

class World;

struct PostRollQuit {
    // Answers true when it took the quit over; empty when nothing wants to ask.
    std::function<bool()> takeOver;

    static PostRollQuit& of(World& world);
};

// Quits the app unless a dialog takes the quit over; true when one did (the caller's page then
// leaves the screen to it).
bool quitApp(World& world);

}  // namespace vx
