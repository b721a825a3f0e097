#pragma once
// A fresh world per test: fixed-step clock, null renderer, stored settings and data directory
// in a temporary folder, seeded generator, and helpers that script touches, keys and tilt and
// step frames explicitly. Positions for the touch helpers are GUI pixels (origin top-left).
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "tests/support/TempDir.h"

namespace vx::test {

struct TestWorldOptions {
    double step = 1.0 / 60.0;
    uint64_t seed = 1;
    int screenWidth = 540;
    int screenHeight = 960;
    bool echoLog = false;
    bool standardSystems = false;  // network, UI, physics, silent audio, analytics, 3D scene
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    // A new world on the same data directory, as after quitting and starting again.
    void restart();
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    void runFrames(int n) { world_->runFrames(n); }
    void runFor(double seconds);
    // Runs frames until the predicate holds (checked after each frame); false on time-out.
    bool runUntil(const std::function<bool()>& done, double limitSeconds);
    // The same, paced so that the world's real-time clock never runs ahead of the wall clock:
    // for tests whose frames wait for real transfers with time limits.
    bool runPacedUntil(const std::function<bool()>& done, double limitSeconds);

    void touchDown(Vec2 gui, int finger = 0);
    void touchMove(Vec2 gui, int finger = 0);
    void touchUp(Vec2 gui, int finger = 0);
    // Down, one frame, up, one frame: a complete tap.
    void tap(Vec2 gui);
    // Down at from, moves over the given frames, up at to.
    void swipe(Vec2 from, Vec2 to, int frames = 4);
    void pressKey(Key key);
    void tilt(Vec3 acceleration) { world_->input().setAcceleration(acceleration); }

    const GuiDisplayList& gui() const { return world_->gui().displayList(); }
    Log& log() { return world_->log(); }
    // GUI text commands whose text contains the fragment.
    std::vector<const GuiCommand*> guiTexts(std::string_view fragment) const;
    std::vector<const GuiCommand*> guiTextures(const Texture* texture) const;

private:
    Vec2 toTouch(Vec2 gui) const;
    void make();

    TestWorldOptions options_;
    TempDir dir_;
    std::unique_ptr<World> world_;
};

}  // namespace vx::test
