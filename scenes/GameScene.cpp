/*
 * Builds the runner game's whole scene in code, from the HUD and camera to the models, the game
 * component, the menus and the ad player. buildGameSceneInSteps() holds the one real sequence and
 * hands control back between parts; buildGameScene() runs that same sequence to its end in one
 * call. The HUD comes before the game, because the feedback on the game's object needs the coin
 * figure the HUD made. Pictures pass through generatedPicture(), which shares them by resource
 * name, while the sounds are made on another thread and joined when the game component is filled.
 */
#include "scenes/GameScene.h"

#include <future>
#include <memory>
#include <string>

#include "ads/player/VideoAdsObject.h"
#include "assets/pictures/PictureSet.h"
#include "consent/SettingsScreen.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/World.h"
#include "engine/gfx/Renderer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/pool/Pool.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/GameFeedback.h"
#include "game/HudPlateRow.h"
#include "game/SmoothFollow.h"
#include "game/csVantorix.h"
#include "scenes/MenuObjects.h"
#include "scenes/Banners.h"
#include "scenes/PrePostAdScene.h"
#include "shell/OptimizeScreen.h"
#include "scenes/DirectStart.h"

namespace vx::scenes {

namespace {

// ---- Pictures and sounds

TexturePtr paintedFallback(std::string_view name) {
    // A plain search for the exact name, prefix included. A name that is not in the set gives
    // null, which generatedPicture() passes on to its caller.
    for (const pictures::Picture& p : pictures::allPictures())
        if (p.name == name) return pictures::paint(p, nullptr);
    return nullptr;
}

// Bundles the clips so that the thread making them can return all of them as one value through a
// future.
struct GameSounds {
    AudioClipPtr splat, fall, turn, jump, ching, explode, crumble, speedUp, slowDown, shield;
    std::vector<AudioClipPtr> enemyDie;
};

// Runs on a thread of its own while the scene is being built, so it takes no world and touches no
// shared state. Keep it that way when adding a sound, and pass the new clip on in setSounds().
GameSounds makeSounds() {
    GameSounds s;
    s.splat = makeNoiseBurst(0.35f, 0.6f, 3, "splat");
    s.fall = makeChirp(700, 140, 0.7f, 0.45f, "fall");
    s.turn = makeChirp(520, 760, 0.09f, 0.3f, "turn");
    s.jump = makeChirp(320, 640, 0.18f, 0.4f, "jump");
    s.ching = makeChirp(1300, 1900, 0.12f, 0.35f, "ching");
    s.explode = makeNoiseBurst(1.0f, 0.9f, 9, "explode");
    s.crumble = makeNoiseBurst(0.6f, 0.4f, 17, "crumble");
    s.speedUp = makeChirp(400, 1300, 0.35f, 0.4f, "speed up");
    s.slowDown = makeChirp(900, 280, 0.35f, 0.4f, "slow down");
    s.shield = makeTone(660, 0.4f, 0.35f, "shield");
    s.enemyDie = {makeNoiseBurst(0.25f, 0.5f, 5, "enemy hit"), makeChirp(420, 180, 0.3f, 0.45f, "enemy groan")};
    return s;
}

// ---- The UI layer

SceneObject& uiNode(World& w, std::string name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    // The parent owns the place in the tree; the anchor is a fraction of the parent's rectangle,
    // with y counted downwards, so {0.5, 1} is the middle of its bottom edge.
    SceneObject& o = w.createObject(std::move(name), &parent);
    o.addComponent<RectTransform>().setPinned(anchor, position, size);
    return o;
}

UiText& label(World& w, std::string name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size, int fontSize,
              TextAnchor alignment, std::string text, Color color = Color::white()) {
    SceneObject& o = uiNode(w, std::move(name), parent, anchor, position, size);
    auto& t = o.addComponent<UiText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    // Labels are only read. Leaving them out of hit testing lets a tap reach whatever lies behind
    // the text.
    t.raycastTarget = false;
    return t;
}

UiImage& image(World& w, std::string name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
               TexturePtr texture, Color color = Color::white()) {
    SceneObject& o = uiNode(w, std::move(name), parent, anchor, position, size);
    auto& img = o.addComponent<UiImage>();
    img.texture = std::move(texture);
    img.color = color;
    // Keeps an icon's proportions inside its box. A caller that wants the box filled, such as the
    // end panel's background, switches this off on the returned image.
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

// A node across its parent's width, inset on both sides, at a fixed height below its top.
SceneObject& rowNode(World& w, std::string name, SceneObject& parent, float left, float right, float top, float height) {
    SceneObject& o = w.createObject(std::move(name), &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {left, top};
    // The anchors already span the parent's width, so this x is added to that width. In a plate
    // 320 wide with insets 100 and 14 it is -114, which leaves a row 206 wide that follows when
    // the plate is resized.
    rt.sizeDelta = {-(left + right), height};
    return o;
}

// The right inset is fixed at 14, and wrapping is off so that a long figure stays on its one line
// instead of breaking into the row below.
UiText& rowLabel(World& w, std::string name, SceneObject& parent, float left, float top, float height, int fontSize,
                 std::string text, Color color = Color::white()) {
    auto& t = rowNode(w, std::move(name), parent, left, 14, top, height).addComponent<UiText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleLeft;
    t.wordWrap = false;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

// One plate of the running HUD: an icon, a caption saying what the figure is, the figure,
// and a smaller line below it. Its width comes from the plate row.
SceneObject& hudPlate(World& w, SceneObject& parent, const char* name, const char* caption, const char* icon) {
    // All three plates start at this same place and size; they stand apart only once the plate row
    // has laid them out. The height of 168 is what the rows inside are measured for.
    SceneObject& plate = uiNode(w, name, parent, {0, 0}, {24, 24}, {320, 168});
    auto& back = plate.addComponent<UiImage>();
    back.color = {0.06f, 0.08f, 0.18f, 0.6f};
    back.raycastTarget = false;
    image(w, std::string(name) + " icon", plate, {0, 0}, {18, 46}, {68, 68}, generatedPicture(w, icon));
    rowLabel(w, std::string(name) + " caption", plate, 100, 10, 34, 26, caption, {1, 0.85f, 0.45f, 0.9f});
    return plate;
}

// The parts of the HUD that the feedback pulses.
struct CoinFigure {
    // Plain pointers, held across the build's steps until addFeedback() turns them into refs. The
    // coin icon and its figure must therefore stay alive from buildHud() up to that step.
    RectTransform* icon = nullptr;
    UiText* count = nullptr;
};

// The running HUD: coins, distance and points across the top (laid out for the screen by
// the plate row), the five-segment bonus bar with its multiplier on the left edge.
CoinFigure buildPlayPanel(World& w, SceneObject& hud) {
    // The object names given here are separate from the texts shown: "actual_score_text_coins" is
    // a name, "0" its starting text. Rename one only together with whatever looks it up.
    SceneObject& play = w.createObject("playPanel", &hud);
    play.addComponent<RectTransform>().setStretch();
    const Color dim{1, 1, 1, 0.75f};
    const Color plateColor{0.06f, 0.08f, 0.18f, 0.55f};
    // The rows fill the plate's height of 168 without touching: caption from 10 to 44 with its
    // smaller text, figure from 40 to 116, last line from 118 to 158.
    constexpr float kFigureTop = 40, kLineTop = 118;

    SceneObject& coins = hudPlate(w, play, "coins", "COINS", "game/icon_coins");
    // hudPlate() names the icon after the plate plus " icon", and the result is used at once
    // without a test, so the two spellings must stay the same. The figure itself is created inside
    // this initialiser.
    CoinFigure figure{coins.findChild("coins icon")->getComponent<RectTransform>(),
                      &rowLabel(w, "actual_score_text_coins", coins, 100, kFigureTop, 76, 60, "0")};
    rowLabel(w, "best label coins", coins, 100, kLineTop, 40, 26, "BEST", dim);
    rowLabel(w, "best_score_text_coins", coins, 178, kLineTop, 40, 28, "0", dim);

    SceneObject& distance = hudPlate(w, play, "distance", "DISTANCE", "game/icon_distance");
    rowLabel(w, "actual_score_text_distance", distance, 100, kFigureTop, 76, 60, "0 m");
    rowLabel(w, "best label distance", distance, 100, kLineTop, 40, 26, "BEST", dim);
    rowLabel(w, "best_score_text_distance", distance, 178, kLineTop, 40, 28, "0 m", dim);

    SceneObject& points = hudPlate(w, play, "points", "POINTS", "game/icon_points");
    rowLabel(w, "actual_score_text_points", points, 100, kFigureTop, 76, 60, "0");
    image(w, "points coin icon", points, {0, 0}, {102, kLineTop + 5}, {30, 30}, generatedPicture(w, "game/icon_coins"));
    rowLabel(w, "actual_score_text_coins_points", points, 142, kLineTop, 40, 28, "0", dim);

    auto& row = hud.addComponent<HudPlateRow>();
    // The row gets refs to the plates in the order coins, distance, points. A new plate has to be
    // added to this list to be laid out with the others.
    for (SceneObject* plate : {&coins, &distance, &points}) row.plates.push_back(ref(plate->getComponent<RectTransform>()));

    // The bonus bar fills from the bottom, one segment per enemy; the caps light with the ends.
    SceneObject& bar = uiNode(w, "bonus bar", play, {0, 0.5f}, {40, 80}, {90, 440});
    bar.addComponent<UiImage>().color = plateColor;
    auto segment = [&](std::string name, float y, float height, Color color) {
        // The anchor is the bar's bottom edge and y counts downwards, so the negated y raises the
        // segment by that much from the bottom.
        UiImage& img = image(w, std::move(name), bar, {0.5f, 1}, {0, -y}, {60, height}, nullptr, color);
        // Each segment starts switched off, which makes the bar empty at the start of a run. The
        // backing plate is not made here and stays visible.
        img.setEnabled(false);
    };
    // The heights add up to the bar's 440. This cap covers 10 to 34, the five segments start at
    // 44, 116, 188, 260 and 332 and are 64 high with gaps of 8, the last ends at 396, and the top
    // cap covers 406 to 430. Changing one figure means moving the rest.
    segment("Bonus Bar bottom", 10, 24, {0.95f, 0.75f, 0.2f, 1});
    const Color shades[5] = {{0.35f, 0.8f, 0.3f, 1}, {0.55f, 0.85f, 0.25f, 1}, {0.8f, 0.85f, 0.2f, 1},
                             {0.95f, 0.6f, 0.15f, 1}, {0.95f, 0.3f, 0.15f, 1}};
    for (int i = 0; i < 5; ++i)
        segment("Bonus Bar " + std::to_string(i + 1), 44 + 72.0f * static_cast<float>(i), 64, shades[i]);
    segment("Bonus Bar top", 406, 24, {0.95f, 0.75f, 0.2f, 1});
    label(w, "bonus caption", play, {0, 0.5f}, {40, -240}, {200, 40}, 26, TextAnchor::MiddleLeft, "BONUS",
          {1, 0.85f, 0.45f, 0.9f});
    label(w, "bonus_bar_multiplier", play, {0, 0.5f}, {40, -190}, {200, 60}, 44, TextAnchor::MiddleLeft, "1 x",
          {1, 0.85f, 0.3f, 1});
    return figure;
}

// The end panel: why the run ended, this run against the bests, and the way to try again.
void buildEndPanel(World& w, SceneObject& hud) {
    // A panel of fixed size in the middle of the HUD. Its children are placed from its own corners
    // and edges, so moving the panel moves them all.
    SceneObject& panel = uiNode(w, "panel", hud, {0.5f, 0.5f}, {0, 0}, {1000, 900});
    // The background has to cover the full 1000 by 900 whatever shape the picture has, hence the
    // switch away from the default of image().
    image(w, "panel background", panel, {0.5f, 0.5f}, {0, 0}, {1000, 900}, generatedPicture(w, "game/panel_background"))
        .preserveAspect = false;
    SceneObject& plane = uiNode(w, "scorePlane", panel, {0.5f, 0}, {0, 40}, {640, 320});
    auto& picture = plane.addComponent<UiRawImage>();
    picture.texture = generatedPicture(w, "game/die_3");
    picture.raycastTarget = false;

    const Color head{1, 0.85f, 0.3f, 1};
    label(w, "this run", panel, {0, 0}, {420, 380}, {260, 50}, 34, TextAnchor::MiddleCenter, "THIS RUN", head);
    label(w, "best", panel, {0, 0}, {700, 380}, {260, 50}, 34, TextAnchor::MiddleCenter, "BEST", head);
    struct Row {
        const char* icon;
        const char* title;
        const char* actual;
        const char* best;
    };
    // The last two strings of a row are the names of the label objects, not texts. Both labels
    // show "0" until something writes a score into them.
    const Row rows[] = {{"game/icon_coins", "COINS", "actualScoreCoins", "bestScoreCoins"},
                        {"game/icon_enemies", "ENEMIES", "actualScoreEnemies", "bestScoreEnemies"},
                        {"game/icon_distance", "DISTANCE", "actualScoreDistance", "bestScoreDistance"},
                        {"game/icon_points", "POINTS", "actualScore", "bestScore"}};
    // Rows start at 440, 520, 600 and 680 and are 60 high, so the last ends at 740. The hint,
    // raised 40 from the bottom and 70 high, begins at 790; a fifth row at 760 would run into it.
    float y = 440;
    for (const Row& r : rows) {
        image(w, std::string(r.title) + " icon", panel, {0, 0}, {70, y}, {60, 60}, generatedPicture(w, r.icon));
        label(w, std::string(r.title) + " title", panel, {0, 0}, {150, y}, {270, 60}, 40, TextAnchor::MiddleLeft, r.title);
        label(w, r.actual, panel, {0, 0}, {420, y}, {260, 60}, 48, TextAnchor::MiddleCenter, "0");
        label(w, r.best, panel, {0, 0}, {700, y}, {260, 60}, 48, TextAnchor::MiddleCenter, "0", {1, 1, 1, 0.8f});
        y += 80;
    }
    label(w, "try again hint", panel, {0.5f, 1}, {0, -40}, {900, 70}, 48, TextAnchor::MiddleCenter, "TAP TO TRY AGAIN",
          {0.5f, 1, 0.5f, 1});
}

CoinFigure buildHud(World& w) {
    SceneObject& hud = w.createObject("HUD");
    hud.addComponent<vx::Canvas>().sortingOrder = 0;
    auto& scaler = hud.addComponent<CanvasScaler>();
    // Sizes and positions in the HUD are written for a screen of 1920 by 1080 and scaled from
    // there. The 0.5 weighs width and height equally, so neither side alone decides the scale.
    scaler.scaleMode = UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    scaler.matchWidthOrHeight = 0.5f;
    CoinFigure coins = buildPlayPanel(w, hud);
    buildEndPanel(w, hud);
    return coins;
}

// ---- The 3D scene

void buildCameraAndLight(World& w) {
    SceneObject& camera = w.createObject("Main Camera");
    camera.setPosition({0, 2, -10});
    auto& cam = camera.addComponent<Camera>();
    // Far beyond the fog's end at 260, so fogged geometry has faded out completely before the
    // camera cuts it off.
    cam.farClipPlane = 1000;
    cam.backgroundColor = {0.45f, 0.62f, 0.85f, 1};
    camera.addComponent<SmoothFollow>();

    // A soft fill from the front; the sky's sun and moon give the main light.
    SceneObject& fill = w.createObject("Directional Light");
    fill.setEulerAngles({40, 200, 0});
    auto& light = fill.addComponent<Light>();
    light.intensity = 0.2f;
    light.color = {0.9f, 0.92f, 1, 1};

    RenderSettings& settings = RenderSettings::current(w);
    settings.fog = true;
    // Linear fog grows evenly between the two distances: none up to 40, half at 150, since (150 -
    // 40) / 220 is 0.5, and full from 260 on.
    settings.fogMode = FogMode::Linear;
    settings.fogStartDistance = 40;
    settings.fogEndDistance = 260;
}

// The only bridge between the models' field names and the game's. A model added to GameModels
// reaches the game only when it gets a line here.
void setTemplates(csVantorix& g, const models::GameModels& m) {
    g.m_ITile = m.ITile;
    g.m_ITileBroken = m.ITileBroken;
    g.m_ITileBrokenHalf = m.ITileBrokenHalf;
    g.m_ITile_ObstacleJump = m.ITileObstacleJump;
    g.m_ITile_ObstacleDuck = m.ITileObstacleDuck;
    g.m_LTile = m.LTile;
    g.m_Bridge_ITile = m.bridgeITile;
    g.m_Bridge_ITileBroken = m.bridgeITileBroken;
    g.m_Bridge_ITileBrokenHalf = m.bridgeITileBrokenHalf;
    g.m_Bridge_ITile_ObstacleJump = m.bridgeITileObstacleJump;
    g.m_Bridge_ITile_ObstacleDuck = m.bridgeITileObstacleDuck;
    g.m_Bridge_LTile = m.bridgeLTile;
    g.m_Bridge2Stone_ITile = m.bridge2StoneITile;
    g.gapItileBrokenAnimation = m.breakAnimation;
    g.m_Rock1 = m.rock1;
    g.m_Rock2 = m.rock2;
    g.m_Rock3 = m.rock3;
    g.m_Rock4 = m.rock4;
    g.m_Column = m.column;
    g.m_Tree = m.tree;
    g.m_Ruin1 = m.ruin1;
    g.m_Ruin2 = m.ruin2;
    g.m_Arch = m.arch;
    g.m_playerPrefab = m.runner;
    g.m_ragdollPrefab = m.ragdoll;
    g.m_GoldCoin = m.goldCoin;
    g.m_GoldCoin1 = m.goldCoin1;
    g.m_GoldCoin2 = m.goldCoin2;
    g.m_GoldCoin3 = m.goldCoin3;
    g.m_LandMine = m.landMine;
    g.m_LandMineSign = m.landMineSign;
    g.m_Explosion = m.explosion;
    g.Enemies = m.enemies;
    g.BonusMoreSpeed = m.bonusMoreSpeed;
    g.BonusSlowSpeedDown = m.bonusSlowSpeedDown;
    g.BonusUndestructable = m.bonusUndestructable;
    g.BonusMoreSpeedStart = m.moreSpeedEffect;
    g.BonusUndestructableStart = m.undestructableEffect;
    g.BonusUndestructableParticleRemove = {m.undestructableSparkles};
    g.planeObject = m.waterPlane;
    g.weatherObject = m.skySphere;
}

// Hands over clip names instead of clip objects, so each name has to agree with what the model
// calls its clip.
void setClipNames(csVantorix& g) {
    g.runAnimation = {"run"};
    g.jumpAnimation = {"jump"};
    g.lowJumpAnimation = {"lowjump"};
    g.slideAnimation = {"slide"};
    g.attackAnimation = {"attack"};
    g.powerAttackAnimation = {"powerattack"};
    g.EnemiesAnimation = {"death"};
}

// The bundle passed in is a temporary that ends with the call. What remains is the pointers copied
// into the game here.
void setSounds(csVantorix& g, const GameSounds& s) {
    g.m_splatAudio = s.splat;
    g.m_fallAudio = s.fall;
    g.m_turnAudio = s.turn;
    g.m_jumpAudio = s.jump;
    g.m_chingAudio = s.ching;
    g.m_explodeAudio = s.explode;
    g.m_enemiesDieAudio = s.enemyDie;
    g.gapItileBrokenAnimationStartAudio = s.crumble;
    g.BonusMoreSpeedStartAudio = s.speedUp;
    g.BonusSlowSpeedDownStartAudio = s.slowDown;
    g.BonusUndestructableStartAudio = s.shield;
}

// The helper puts "game/" in front, so "start_1" is looked up as "game/start_1". A name that can
// be neither loaded nor painted leaves its field null.
void setPictures(csVantorix& g, World& w) {
    auto pic = [&w](const char* name) { return generatedPicture(w, std::string("game/") + name); };
    g.start_1 = pic("start_1");
    g.start_2 = pic("start_2");
    g.start_3 = pic("start_3");
    g.start_4 = pic("start_4");
    g.count_1 = pic("count_1");
    g.count_2 = pic("count_2");
    g.count_3 = pic("count_3");
    g.count_go = pic("count_go");
    g.die_1 = pic("die_1");
    g.die_2 = pic("die_2");
    g.die_3 = pic("die_3");
    g.die_4 = pic("die_4");
    g.die_5 = pic("die_5");
    g.die_6 = pic("die_6");
    g.progress_score = pic("progress_score");
    g.emptyTex = pic("emptyTex");
    g.fullTex = pic("fullTex");
}

// The framework's part of the scene: the optimiser re-applies a slow device's resolution,
// the loading indicator (kept from the start scene when there was one) covers loads, and the
// banner shows at the bottom of the menus.
void buildFramework(World& w, bool debugOverlay) {
    w.createObject(std::string(OptimizeScreen::kObjectName)).addComponent<OptimizeScreen>();
    addLoadingIndicator(w);
    addBanners(w, debugOverlay);
    addBannerPlacement(w);
}

// Pickups pop and deaths are felt; the feedback only watches the game.
void addFeedback(SceneObject& gameObject, World& w, const CoinFigure& coins) {
    // Sits on the same object as the game component and takes the coin parts as refs, which ends
    // the time they are held as plain pointers.
    auto& feedback = gameObject.addComponent<GameFeedback>();
    feedback.coinIcon = ref(coins.icon);
    feedback.coinCount = ref(coins.count);
    feedback.sparkle = generatedPicture(w, "game/sparkle");
}

}  // namespace

// Loads first and paints only when that gives nothing. The painted texture is stored under the
// same name, so the next request finds it at the first lookup and shares it instead of painting
// again. Null is not stored: an unknown name is searched for on every call, and the caller has to
// cope with null.
TexturePtr generatedPicture(World& world, std::string_view name) {
    Resources& res = world.resources();
    if (TexturePtr t = res.loadTexture(name)) return t;
    TexturePtr painted = paintedFallback(name);
    if (painted) res.addTexture(name, painted);
    return painted;
}

// Must run before the models are made, because makeGameModels() takes the result. The textures are
// shared with any other user of the same names.
models::EnvironmentPictures environmentPictures(World& w) {
    models::EnvironmentPictures p;
    auto pic = [&w](const char* name) { return generatedPicture(w, std::string("game/") + name); };
    p.sky.morning = pic("sky_morning");
    p.sky.afternoon = pic("sky_afternoon");
    p.sky.evening = pic("sky_evening");
    p.sky.night = pic("sky_night");
    p.sky.ambientGradient = pic("ambient_gradient");
    p.sky.fogGradient = pic("fog_gradient");
    p.sky.cloudsTintGradient = pic("clouds_tint_gradient");
    p.sky.sunGradient = pic("sun_gradient");
    p.sky.sun = pic("sun");
    p.sky.moon = pic("moon");
    p.sky.clouds = {pic("clouds_1"), pic("clouds_2")};
    p.water = pic("water");
    return p;
}

// A coroutine whose yields report the fraction done. Its locals, among them the future, the coin
// pointers and the models, live on between steps, and the world must outlive the build. Dropping a
// build before the sounds are taken waits for their thread, since a future from std::async joins
// it on destruction.
SceneBuild buildGameSceneInSteps(World& world, bool autopilot, bool debugOverlay) {
    // A world that already has one of these systems keeps it, so building a scene again does not
    // add a second one.
    if (!world.system<PhysicsSystem>()) world.addSystem(std::make_unique<PhysicsSystem>());
    if (!world.system<UiSystem>()) world.addSystem(std::make_unique<UiSystem>());
    // The game's sounds and the ad player's page pictures are made meanwhile, on threads of
    // their own; the game takes the sounds in its step, the ad player the pictures at the end.
    std::future<GameSounds> sounds = std::async(std::launch::async, makeSounds);
    VideoAdsPictures pagePictures(world);

    world.createObject("Pool").addComponent<Pool>();
    buildCameraAndLight(world);
    CoinFigure coins = buildHud(world);
    co_yield 0.2f;

    models::GameModels models = models::makeGameModels(environmentPictures(world));
    co_yield 0.4f;
    SceneObject& gameObject = world.createObject("csVantorix");
    // Nothing is yielded from here until templates, clip names, sounds, pictures and feedback are
    // all in place, so the caller never gets control while the component is half filled.
    auto& game = gameObject.addComponent<csVantorix>();
    game.test = autopilot;
    setTemplates(game, models);
    setClipNames(game);
    // Waits here if the sounds are not finished yet, and passes on an exception thrown while
    // making them. A future gives its value once, so this must stay the only get().
    setSounds(game, sounds.get());
    setPictures(game, world);
    addFeedback(gameObject, world, coins);
    co_yield 0.6f;
    // The title page fills the scene's first frame: decoded and uploaded in a step of its own.
    if (game.start_4) world.renderer().prepare(game.start_4);
    // Ends the step right after the title page, so that its cost is not added to that of the
    // framework's objects.
    co_yield 0.63f;
    buildFramework(world, debugOverlay);
    // The consent settings open from a gear on the title screen.
    VorlaneConsent::buildSettingsScreen(
        world, [&world](std::string_view name) { return generatedPicture(world, name); },
        [target = ref(game)] { return target && target->phase() == GamePhase::Title; });
    co_yield 0.66f;
    // The first option is the scene for quitting, the second the app list; a negative index there
    // leaves out the "More Games" button. The nested build's progress is squeezed into the range
    // from 0.66 to 0.8: its first yield of one third is reported as about 0.707.
    SceneBuild menus = buildMenuObjects(world, game, {0, world.buildIndexOf("applist")});
    while (menus.step()) co_yield 0.66f + 0.14f * menus.progress();
    co_yield 0.8f;
    // Started in the first step and collected in the last, so that the pages are made while
    // everything else is built, and are ready before buildVideoAds() runs.
    pagePictures.keep();

    // "Try again" plays an advertisement first: the ad player and its pages.
    standInForStartScene(world);
    VideoAdsSettings ads;
    ads.adOrder = {"admobinterstitial", "adxinterstitial", "vorlaneinterstitial"};
    ads.adMobIncentivePublisherId = "vxads-unit/rewarded/game";
    ads.adxPublisherId1 = "vxads-unit/adx/game-1";
    ads.adxPublisherId2 = "vxads-unit/adx/game-2";
    // The same flag drives the game's test mode, so an unattended run covers both the game and the
    // ad player.
    ads.autopilot = autopilot;
    buildVideoAds(world, ads);
}

// Each step() does the work up to the next yield and returns false at the end, so the loop needs
// no body. The progress values are ignored.
void buildGameScene(World& world, bool autopilot, bool debugOverlay) {
    SceneBuild steps = buildGameSceneInSteps(world, autopilot, debugOverlay);
    while (steps.step()) {
    }
}

}  // namespace vx::scenes
