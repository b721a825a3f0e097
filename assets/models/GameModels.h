#pragma once
// Every template of the game scene, made once from our own builders. The pictures the sky and
// the water need come from the art generator's output, loaded by the scene.
#include <string>
#include <utility>
#include <vector>

#include "assets/models/EnvironmentModels.h"
#include "engine/core/Prefab.h"

namespace vx::models {

struct GameModels {
    Prefab ITile, ITileBroken, ITileBrokenHalf, ITileObstacleJump, ITileObstacleDuck, LTile;
    Prefab bridgeITile, bridgeITileBroken, bridgeITileBrokenHalf, bridgeITileObstacleJump, bridgeITileObstacleDuck,
        bridgeLTile, bridge2StoneITile;
    Prefab breakAnimation;  // its name marks the break-animation child of gap tiles
    Prefab rock1, rock2, rock3, rock4, column, tree, ruin1, ruin2, arch;
    Prefab goldCoin, goldCoin1, goldCoin2, goldCoin3;
    Prefab landMine, landMineSign, explosion;
    std::vector<Prefab> enemies;
    Prefab bonusMoreSpeed, bonusSlowSpeedDown, bonusUndestructable;
    // Templates whose names are those of the runner's effect holders and exempt particles.
    Prefab moreSpeedEffect, undestructableEffect, undestructableSparkles;
    Prefab runner, ragdoll;
    Prefab skySphere, waterPlane;

    // Every template that has geometry, for the gallery.
    std::vector<std::pair<std::string, Prefab>> all() const;
};

struct EnvironmentPictures {
    SkyPictures sky;
    TexturePtr water;
};

GameModels makeGameModels(const EnvironmentPictures& pictures);

}  // namespace vx::models
