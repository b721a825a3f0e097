// Pickups by distance and the scores, HUD labels, bonus bar and stored bests they feed.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

// A point on the runner's line through the first cell, at the runner's height.
Vec3 ahead(GameScene& s, float fraction) {
    // Fraction 0 is the near edge of the cell, 0.5 its centre and 1 the far edge: with a spacing
    // of 10, 0.3 lies 2 units before the centre. Only z varies, so this holds for a first cell
    // that runs north.
    const auto& c = *s.game->m_cells.front();
    return {c.CellPosition.x, s.game->m_playerBaseHeight, c.CellPosition.z + (fraction - 0.5f) * s.game->m_cellSpacing};
}

TEST(csVantorixPickups, CoinPointsFollowTheMultiplier) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    // The multiplier is one plus one for each full six enemies: 1 + 12 / 6 = 3.
    g.m_enemiesCollected = 12;  // multiplier 3
    // Placing the coin is not enough: the game looks for pickups in the cell's own list.
    g.m_cells.front()->m_coins.push_back(ref(s.place(g.m_GoldCoin, ahead(s, 0.3f))));
    float before = 0;
    ASSERT_TRUE(s.w.runUntil([&] {
        if (g.m_coinsCollected > 0) return true;
        // Keeps the score of the last frame without the coin, so the difference below covers just
        // the frame of the pickup.
        before = g.actualScorePointsCounter;
        return false;
    }, 1));
    float dt = 1.0f / 60;
    // The coin gives 50 points times 3. The same frame also earns running points: at a speed of 1
    // they would be 3 / 60 * 40 = 2.
    EXPECT_NEAR(g.actualScorePointsCounter - before, 150 + 3 * dt * g.m_playerRunSpeed * 40, 1e-3);
    // The label gets one more frame to show the new count.
    s.w.runFrames(1);
    EXPECT_EQ(s.label("actual_score_text_coins"), "1");
}

TEST(csVantorixPickups, MineKillsWithOrWithoutTheExplosion) {
    for (bool noExplosion : {false, true}) {
        GameScene s({.configure = [noExplosion](csVantorix& g) { g.noExplosion = noExplosion; }});
        s.startRun();
        auto& g = *s.game;
        SceneObject* mine = s.place(g.m_LandMine, ahead(s, 0.3f));
        g.m_cells.front()->m_mines.push_back(ref(mine));
        ASSERT_TRUE(s.w.runUntil([&] { return !s.alive(); }, 1));
        EXPECT_EQ(g.m_dieReason, "bomb");
        Pool* pool = s.world().find("Pool")->getComponent<Pool>();
        // With the explosion the mine goes back to the pool and one explosion is spawned in its
        // place; without it the mine stays on the track.
        EXPECT_EQ(pool->isSpawned(mine), noExplosion);
        EXPECT_EQ(pool->instanceCount(g.m_Explosion), noExplosion ? 0 : 1);
        // The picture is read after the end delay, when the end panel is up.
        s.w.runFor(1.3);
        EXPECT_EQ(s.object("scorePlane")->getComponent<UiRawImage>()->texture, s.die_1);
    }
}

TEST(csVantorixPickups, ProtectedRunnerIgnoresMines) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    g.undestructableTimeLeft = 5;
    g.m_cells.front()->m_mines.push_back(ref(s.place(g.m_LandMine, ahead(s, 0.3f))));
    s.w.runFor(0.6);
    EXPECT_TRUE(s.alive());
}

TEST(csVantorixPickups, SlowDownAtStartSpeedLeavesTheSpeed) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    auto& bonuses = g.m_cells.front()->m_bonus;
    bonuses.push_back(ref(s.place(g.BonusSlowSpeedDown, ahead(s, 0.3f))));
    // The bonus is used up even though it has no effect: the start speed is the lower limit.
    ASSERT_TRUE(s.w.runUntil([&] { return bonuses.empty(); }, 1));
    EXPECT_FLOAT_EQ(g.m_playerRunSpeed, g.m_playerRunSpeedStart);
}

TEST(csVantorixPickups, SpeedAndShieldBonusesLightTheRunnersEffects) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    auto& bonuses = g.m_cells.front()->m_bonus;
    // The bonuses lie apart, so they are taken one after the other, and the list is empty only
    // when both have been.
    bonuses.push_back(ref(s.place(g.BonusMoreSpeed, ahead(s, 0.2f))));
    bonuses.push_back(ref(s.place(g.BonusUndestructable, ahead(s, 0.4f))));
    ASSERT_TRUE(s.w.runUntil([&] { return bonuses.empty(); }, 2));
    EXPECT_GT(g.m_playerRunSpeed, g.m_playerRunSpeedStart + 0.14f);
    // Read right after the shield is taken, so nearly all of its time is left.
    EXPECT_GT(g.undestructableTimeLeft, 9);
    EXPECT_TRUE(g.m_player->findChild("SpeedFx/flames")->activeSelf());
    EXPECT_TRUE(g.m_player->findChild("ShieldFx/bubble")->activeSelf());
}

TEST(csVantorixPickups, AnEnemyIsCountedOnce) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    SceneObject* enemy = s.place(g.Enemies.front(), ahead(s, 0.4f));
    // Frozen rotation marks an enemy that has not been hit; the hit releases it, which the
    // constraints check below relies on.
    enemy->getComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezeRotation);
    g.m_cells.front()->m_enemies.push_back(ref(enemy));
    s.w.runFor(0.8);  // the runner passes through the enemy's reach over many frames
    EXPECT_FLOAT_EQ(g.m_enemiesCollected, 1);
    EXPECT_EQ(enemy->getComponent<Rigidbody>()->constraints(), RigidbodyConstraints::None);
    EXPECT_GT(g.m_playerAttack, 0);
}

TEST(csVantorixHud, BonusBarRowsAndMultiplier) {
    GameScene s;
    s.startRun();
    auto& g = *s.game;
    // A segment counts as lit when its image component is enabled.
    auto bar = [&](const char* name) { return s.object(name)->getComponent<UiImage>()->enabled(); };
    struct Row {
        float enemies;
        const char* lit;
    };
    const Row rows[] = {{1, "Bonus Bar 1"}, {2, "Bonus Bar 2"}, {3, "Bonus Bar 3"}, {4, "Bonus Bar 4"}, {5, "Bonus Bar 5"}};
    for (const Row& r : rows) {
        // The count is set by hand and the bar follows in the next frame, so no enemy has to be
        // met.
        g.m_enemiesCollected = r.enemies;
        s.w.runFrames(1);
        EXPECT_TRUE(bar(r.lit)) << r.enemies;
        EXPECT_EQ(s.label("bonus_bar_multiplier"), "1 x");
    }
    EXPECT_TRUE(bar("Bonus Bar bottom"));
    EXPECT_TRUE(bar("Bonus Bar top"));
    // The sixth enemy completes the bar: the remainder of 6 / 6 is 0, so it empties, and the
    // multiplier moves from 1 to 2.
    g.m_enemiesCollected = 6;
    s.w.runFrames(1);
    for (const char* name : {"Bonus Bar 1", "Bonus Bar 2", "Bonus Bar 3", "Bonus Bar 4", "Bonus Bar 5",
                             "Bonus Bar bottom", "Bonus Bar top"})
        EXPECT_FALSE(bar(name)) << name;
    EXPECT_EQ(s.label("bonus_bar_multiplier"), "2 x");
}

TEST(csVantorixHud, BestsAreCommittedOnlyAtTheNextRunStart) {
    GameScene game;
    game.world().prefs().setFloat("m_coinsCollected", 3);
    // The scene already exists when the preference is written, so the game's own copy of the best
    // is set to match.
    game.game->m_coinsCollectedBest = 3;
    game.startRun();
    auto& g = *game.game;
    g.m_coinsCollected = 5;
    g.m_distanceRun = 250;
    g.m_cells.front()->CellType = csVantorix::enCellType::JumpGap;
    ASSERT_TRUE(game.w.runUntil([&] { return !game.alive(); }, 3));
    game.w.runFor(1.3);
    EXPECT_EQ(game.label("actualScoreCoins"), "5");
    // The panel shows the new result beside the old best, although 5 already beats 3.
    EXPECT_EQ(game.label("bestScoreCoins"), "3");
    EXPECT_EQ(game.label("actualScoreDistance"), "250 m");
    EXPECT_FLOAT_EQ(game.world().prefs().getFloat("m_coinsCollected"), 3);

    game.w.tap({270, 480});
    EXPECT_FLOAT_EQ(game.world().prefs().getFloat("m_coinsCollected"), 3) << "not during the countdown";
    ASSERT_TRUE(game.w.runUntil([&] { return game.alive(); }, 5));
    // The bests have to be stored before the run start clears the counters, or the 5 would be
    // lost; the counter is already 0 when this is checked.
    EXPECT_FLOAT_EQ(game.world().prefs().getFloat("m_coinsCollected"), 5);
    EXPECT_FLOAT_EQ(game.world().prefs().getFloat("m_distanceRun"), 250);
    EXPECT_FLOAT_EQ(g.m_coinsCollected, 0);
    // After the restart the value can only come from what was saved, not from the running game.
    game.w.restart();
    EXPECT_FLOAT_EQ(game.world().prefs().getFloat("m_coinsCollected"), 5) << "saved to the store";
}

}  // namespace
}  // namespace vx::test
