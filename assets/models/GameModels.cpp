/*
 * Collects the templates of the game in one GameModels value. One ModelKit is made first and
 * handed to the builders, so the templates draw on the same materials; only the sky and the water
 * also take pictures from the caller. GameModels::all() then reads the filled value back as a list
 * of names and templates, so makeGameModels() has to run before it.
 */
#include "assets/models/GameModels.h"

#include "assets/models/CharacterModels.h"
#include "assets/models/PickupModels.h"
#include "assets/models/SceneryModels.h"
#include "assets/models/TrackModels.h"

namespace vx::models {

GameModels makeGameModels(const EnvironmentPictures& pictures) {
    ModelKit kit = ModelKit::make();
    GameModels m;
    // The stone and bridge sets come from the same makers and differ only in the look passed in,
    // so a change to a maker affects both. The one tile joining the two looks has a maker of its
    // own.
    m.ITile = makeStraightTile(kit, TileLook::Stone);
    m.ITileBroken = makeBrokenTile(kit, TileLook::Stone);
    m.ITileBrokenHalf = makeHalfBrokenTile(kit, TileLook::Stone);
    m.ITileObstacleJump = makeJumpObstacleTile(kit, TileLook::Stone);
    m.ITileObstacleDuck = makeDuckObstacleTile(kit, TileLook::Stone);
    m.LTile = makeCornerTile(kit, TileLook::Stone);
    m.bridgeITile = makeStraightTile(kit, TileLook::Bridge);
    m.bridgeITileBroken = makeBrokenTile(kit, TileLook::Bridge);
    m.bridgeITileBrokenHalf = makeHalfBrokenTile(kit, TileLook::Bridge);
    m.bridgeITileObstacleJump = makeJumpObstacleTile(kit, TileLook::Bridge);
    m.bridgeITileObstacleDuck = makeDuckObstacleTile(kit, TileLook::Bridge);
    m.bridgeLTile = makeCornerTile(kit, TileLook::Bridge);
    m.bridge2StoneITile = makeBridgeToStoneTile(kit);
    m.breakAnimation = makeBreakAnimationMarker();
    m.rock1 = makeRock(kit, 1);
    m.rock2 = makeRock(kit, 2);
    m.rock3 = makeRock(kit, 3);
    m.rock4 = makeRock(kit, 4);
    m.column = makeColumn(kit);
    m.tree = makeTree(kit);
    m.ruin1 = makeRuin(kit, 1);
    m.ruin2 = makeRuin(kit, 2);
    m.arch = makeArch(kit);
    m.goldCoin = makeCoin(kit, CoinColor::Gold);
    // The field names don't tell the colour: goldCoin1 is silver, goldCoin2 ruby and goldCoin3
    // emerald.
    m.goldCoin1 = makeCoin(kit, CoinColor::Silver);
    m.goldCoin2 = makeCoin(kit, CoinColor::Ruby);
    m.goldCoin3 = makeCoin(kit, CoinColor::Emerald);
    m.landMine = makeLandMine(kit);
    m.landMineSign = makeLandMineSign(kit);
    m.explosion = makeExplosion(kit);
    // The order fixes the indices: 0 is the brute, 1 the skeleton.
    m.enemies = {makeEnemy(kit, EnemyKind::Brute), makeEnemy(kit, EnemyKind::Skeleton)};
    m.bonusMoreSpeed = makeBonusMoreSpeed(kit);
    m.bonusSlowSpeedDown = makeBonusSlowSpeedDown(kit);
    m.bonusUndestructable = makeBonusUndestructable(kit);
    // These three have no build function and serve for their names alone. The names come from the
    // constants that makeRunner() uses for its children, so both sides stay equal when a constant
    // changes.
    m.moreSpeedEffect = makePrefab(std::string(kSpeedEffectName), nullptr);
    m.undestructableEffect = makePrefab(std::string(kShieldEffectName), nullptr);
    m.undestructableSparkles = makePrefab(std::string(kShieldSparklesName), nullptr);
    m.runner = makeRunner(kit);
    m.ragdoll = makeRagdoll(kit);
    m.skySphere = makeSkySphere(kit, pictures.sky);
    m.waterPlane = makeWaterPlane(kit, pictures.water);
    return m;
}

// Each listed handle is dereferenced for its name, so a field added to the list must also be set
// in makeGameModels(). The list leaves out the break-animation marker, the three name-only effect
// templates, the sky and the water.
std::vector<std::pair<std::string, Prefab>> GameModels::all() const {
    std::vector<std::pair<std::string, Prefab>> list;
    for (const Prefab& p : {ITile, ITileBroken, ITileBrokenHalf, ITileObstacleJump, ITileObstacleDuck, LTile, bridgeITile,
                            bridgeITileBroken, bridgeITileBrokenHalf, bridgeITileObstacleJump, bridgeITileObstacleDuck,
                            bridgeLTile, bridge2StoneITile, rock1, rock2, rock3, rock4, column, tree, ruin1, ruin2, arch,
                            goldCoin, goldCoin1, goldCoin2, goldCoin3, landMine, landMineSign, explosion,
                            bonusMoreSpeed, bonusSlowSpeedDown, bonusUndestructable, runner, ragdoll})
        list.emplace_back(p->name, p);
    // Enemies come last and may be any number, including none.
    for (const Prefab& e : enemies) list.emplace_back(e->name, e);
    return list;
}

}  // namespace vx::models
