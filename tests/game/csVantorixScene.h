#pragma once
// A small game scene for the main game component's tests: the pool, the main camera with
// the follow camera, the HUD widgets and panels by name, and plain templates for every part
// of the track, the runner, the ragdoll, pickups and enemies.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/CellHeading.h"
#include "game/csVantorix.h"
#include "tests/support/TestWorld.h"

namespace vx::test {

// Short names for the main component's track types, as the game tests use them.
using Cell = csVantorix::stCell;
using CellPtr = csVantorix::CellPtr;
using Dir = csVantorix::enCellDir;
using Type = csVantorix::enCellType;
using Theme = csVantorix::enCellTheme;

struct GameSceneOptions {
    uint64_t seed = 1;
    bool enemies = true;
    bool bonuses = true;
    bool mines = true;
    // Called inside the scene build, after the defaults are set, to change fields.
    std::function<void(csVantorix&)> configure;
};

class GameScene {
public:
    explicit GameScene(GameSceneOptions options = {});

    TestWorld w;
    csVantorix* game = nullptr;

    TexturePtr start_1, start_2, start_3, start_4, count_1, count_2, count_3, count_go;
    TexturePtr die_1, die_2, die_3, die_4, die_5, die_6;

    World& world() { return w.world(); }
    // Starts a run directly (no title or countdown), the autopilot off unless asked.
    void startRun();
    // The text of a HUD label by object name ("" when absent).
    std::string label(const std::string& name);
    SceneObject* object(const std::string& name);
    bool drawn(const TexturePtr& texture) const { return !w.guiTextures(texture.get()).empty(); }
    bool alive() const { return game->m_player && game->m_player_stat; }
    // A fresh object of the given template placed at a point and put on a cell's list.
    SceneObject* place(const Prefab& prefab, Vec3 at);

private:
    TexturePtr texture(const std::string& name);
    std::vector<Ref<SceneObject>> named_;
};

}  // namespace vx::test
