/*
 * Builds the scene the game component's tests run in and offers them a few ways to act on it. The
 * constructor makes the textures, then in one build callback creates the pool, the camera, the HUD
 * objects and the component with its templates, and lastly runs a single frame. Names tie the
 * parts together: tests find HUD objects and spawned copies by the strings given here, so renaming
 * one breaks lookups elsewhere. A run begins only when startRun is called.
 */
#include "tests/game/csVantorixScene.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiText.h"
#include "game/SmoothFollow.h"

namespace vx::test {

namespace {
Prefab plain(const std::string& name) {
    return makePrefab(name, [](SceneObject&) {});
}

Prefab runnerPrefab() {
    return makePrefab("Runner", [](SceneObject& root) {
        World& w = root.world();
        w.createObject("Cube", &root);
        w.createObject("Ginger", &root);
        SceneObject& speed = w.createObject("SpeedFx", &root);
        // The effect child starts inactive while its parent stays active; the bubble under
        // ShieldFx below is set up the same way.
        w.createObject("flames", &speed).setActive(false);
        SceneObject& shield = w.createObject("ShieldFx", &root);
        w.createObject("bubble", &shield).setActive(false);
        root.addComponent<Animation>();
    });
}

Prefab ragdollPrefab() {
    return makePrefab("Ragdoll", [](SceneObject& root) {
        SceneObject& bip = root.world().createObject("Bip01", &root);
        bip.addComponent<Rigidbody>();
    });
}

Prefab enemyPrefab() {
    return makePrefab("Enemy", [](SceneObject& root) {
        root.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeRotation);
        root.addComponent<Animation>();
    });
}

}  // namespace

// Each call makes a separate 4 by 4 texture. Draw checks such as drawn() pass the texture's
// pointer, so the pictures are told apart by object and not by size or content.
TexturePtr GameScene::texture(const std::string& name) {
    auto t = std::make_shared<Texture>(4, 4);
    t->name = name;
    return t;
}

// The textures are made before the build because the callback copies these members into the
// component's fields; both then point to the same objects.
GameScene::GameScene(GameSceneOptions options) : w(TestWorldOptions{.seed = options.seed}) {
    start_1 = texture("start_1"), start_2 = texture("start_2"), start_3 = texture("start_3"), start_4 = texture("start_4");
    count_1 = texture("count_1"), count_2 = texture("count_2"), count_3 = texture("count_3"), count_go = texture("count_go");
    die_1 = texture("die_1"), die_2 = texture("die_2"), die_3 = texture("die_3");
    die_4 = texture("die_4"), die_5 = texture("die_5"), die_6 = texture("die_6");

    w->build([&] {
        World& wd = world();
        wd.createObject("Pool").addComponent<Pool>();
        SceneObject& cam = wd.createObject("Main Camera");
        cam.addComponent<Camera>();
        cam.addComponent<SmoothFollow>();

        for (const char* name : {"actualScoreCoins", "bestScoreCoins", "actualScoreEnemies", "bestScoreEnemies",
                                 "actualScoreDistance", "bestScoreDistance", "actualScore", "bestScore",
                                 "actual_score_text_coins", "best_score_text_coins", "actual_score_text_distance",
                                 "best_score_text_distance", "actual_score_text_coins_points",
                                 "actual_score_text_points", "bonus_bar_multiplier"})
            wd.createObject(name).addComponent<UiText>();
        // Only the image component is switched off; the object itself is left as created.
        for (const char* name : {"Bonus Bar 1", "Bonus Bar 2", "Bonus Bar 3", "Bonus Bar 4", "Bonus Bar 5",
                                 "Bonus Bar bottom", "Bonus Bar top"})
            wd.createObject(name).addComponent<UiImage>().setEnabled(false);
        wd.createObject("scorePlane").addComponent<UiRawImage>();
        // The two panels are also kept as references, which object() searches before it asks the
        // world.
        named_.push_back(ref(wd.createObject("panel")));
        named_.push_back(ref(wd.createObject("playPanel")));

        SceneObject& host = wd.createObject("Game");
        csVantorix& g = host.addComponent<csVantorix>();
        game = &g;
        g.m_ITile = plain("ITile");
        g.m_ITileBroken = plain("ITileBroken");
        g.m_ITileBrokenHalf = plain("ITileBrokenHalf");
        g.m_ITile_ObstacleJump = plain("ITileObstacleJump");
        g.m_ITile_ObstacleDuck = plain("ITileObstacleDuck");
        g.m_LTile = plain("LTile");
        g.m_Bridge_ITile = plain("BridgeITile");
        g.m_Bridge_ITileBroken = plain("BridgeITileBroken");
        g.m_Bridge_ITileBrokenHalf = plain("BridgeITileBrokenHalf");
        g.m_Bridge_ITile_ObstacleJump = plain("BridgeITileObstacleJump");
        g.m_Bridge_ITile_ObstacleDuck = plain("BridgeITileObstacleDuck");
        g.m_Bridge_LTile = plain("BridgeLTile");
        g.m_Bridge2Stone_ITile = plain("Bridge2StoneITile");
        g.m_Rock1 = plain("Rock1");
        g.m_Arch = plain("Arch");
        g.m_Tree = plain("Tree");
        g.m_playerPrefab = runnerPrefab();
        g.m_ragdollPrefab = ragdollPrefab();
        g.m_GoldCoin = plain("Coin");
        g.m_LandMine = plain("Mine");
        g.m_LandMineSign = plain("MineSign");
        g.m_Explosion = plain("Explosion");
        // Switching mines off zeroes the quantity and leaves the mine templates set. With mines
        // on, the component's own quantity stands.
        if (!options.mines) g.bombQuantity = 0;
        if (options.enemies) g.Enemies = {enemyPrefab()};
        if (options.bonuses) {
            g.BonusMoreSpeed = plain("BonusMoreSpeed");
            g.BonusSlowSpeedDown = plain("BonusSlowSpeedDown");
            g.BonusUndestructable = plain("BonusUndestructable");
        }
        // These two are set whatever options.bonuses says; only the three pickup templates above
        // depend on it.
        g.BonusMoreSpeedStart = plain("SpeedFx");
        g.BonusUndestructableStart = plain("ShieldFx");
        g.start_1 = start_1, g.start_2 = start_2, g.start_3 = start_3, g.start_4 = start_4;
        g.count_1 = count_1, g.count_2 = count_2, g.count_3 = count_3, g.count_go = count_go;
        g.die_1 = die_1, g.die_2 = die_2, g.die_3 = die_3, g.die_4 = die_4, g.die_5 = die_5, g.die_6 = die_6;
        // Runs last in the callback, so a test's changes win over every default above, and still
        // before the first frame.
        if (options.configure) options.configure(g);
    });
    w.runFrames(1);
}

void GameScene::startRun() {
    // The menu flag is cleared before the player is created, and no frame runs in between or
    // afterwards; callers run frames themselves.
    game->startMenu = false;
    game->CreatePlayer();
}

SceneObject* GameScene::object(const std::string& name) {
    // An empty reference is skipped, and a name not matched here falls through to the world's
    // search. Callers must allow for a null result, as label() does.
    for (const auto& r : named_)
        if (r && r->name() == name) return r.get();
    return w.world().find(name);
}

std::string GameScene::label(const std::string& name) {
    SceneObject* o = object(name);
    UiText* t = o ? o->getComponent<UiText>() : nullptr;
    return t ? t->text : std::string{};
}

SceneObject* GameScene::place(const Prefab& prefab, Vec3 at) {
    // Relies on the object called Pool made in the constructor; neither the lookup nor the
    // component is checked for null.
    Pool* pool = world().find("Pool")->getComponent<Pool>();
    return pool->spawn(prefab, at);
}

}  // namespace vx::test
