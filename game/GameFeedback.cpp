/*
 * Turns changes in the run into short effects. update() compares the coin count and the runner's
 * presence with the values kept from the update before: more coins start a pop and a pulse, a lost
 * runner starts the flash and the camera's reaction. These handlers mostly set ages and timers,
 * which update() advances and onGui() turns into drawing.
 */
#include "game/GameFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/TreeWalk.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/SmoothFollow.h"
#include "game/csVantorix.h"

namespace vx {

namespace {
constexpr float kShakeStrength = 0.3f, kBombShakeStrength = 0.6f;  // metres
const Color kHitFlash{0.9f, 0.12f, 0.08f, 0.5f};
const Color kBombFlash{1, 0.85f, 0.55f, 0.7f};
const Color kPopColor{1, 0.86f, 0.25f, 1};
}  // namespace

void GameFeedback::start() {
    game_ = ref(object().getComponent<csVantorix>());
    // The resting sizes are taken once, and pulse() scales from them rather than from the current
    // size, so overlapping pulses cannot add up.
    if (coinIcon) iconSize_ = coinIcon->sizeDelta;
    if (coinCount) countFontSize_ = coinCount->fontSize;
}

SmoothFollow* GameFeedback::followCamera() {
    // Looked up again on each call until a follow camera is found, so one that appears after start
    // is still picked up.
    if (!follow_)
        if (Camera* cam = Camera::main(world())) follow_ = ref(cam->object().getComponent<SmoothFollow>());
    return follow_.get();
}

void GameFeedback::update() {
    csVantorix* game = game_.get();
    if (!game) return;
    const float dt = world().time().deltaTime();
    const bool alive = game->m_player && game->m_player_stat;
    // Coins gained within one update share one pop. A multiplier below 1 counts as 1, so the least
    // shown is +50, and a multiplier of 2 shows +100.
    if (alive && game->m_coinsCollected > lastCoins_) coinsCollected(std::max(game->ScoreMultiplier, 1.0f) * 50);
    // Stored even when the count falls, so the reset for a new run is not taken for a pickup and
    // its first coin pops again.
    lastCoins_ = game->m_coinsCollected;
    // Fires only on the change from alive to not alive, so a death is felt once.
    if (wasAlive_ && !alive) runnerDied();
    wasAlive_ = alive;
    // A new countdown or run has the camera on the track again.
    if (SmoothFollow* follow = followCamera(); follow && follow->watching() &&
        (alive || game->phase() == GamePhase::RetryCountdown))
        follow->stopWatching();

    // A negative age marks a free slot, so only running pops grow older and a finished one returns
    // to -1.
    for (Pop& p : pops_)
        if (p.age >= 0 && (p.age += dt) > popSeconds) p.age = -1;
    flashLeft_ = std::max(flashLeft_ - dt, 0.0f);
    pulse(dt);
}

void GameFeedback::coinsCollected(float points) {
    // The slots are used in turn: a ninth pop while eight are still showing replaces the oldest.
    Pop& p = pops_[nextPop_];
    nextPop_ = (nextPop_ + 1) % pops_.size();
    // Relies on update() having checked m_player. The place is copied, so the pop stays where the
    // coin was taken while the runner moves on.
    p.at = game_->m_player->position() + Vec3{0, 1.4f, 0};
    p.age = 0;
    char text[16];
    std::snprintf(text, sizeof text, "+%d", static_cast<int>(points));
    p.text = text;
    pulseLeft_ = pulseSeconds;
}

void GameFeedback::runnerDied() {
    csVantorix& game = *game_;
    const bool bomb = game.m_dieReason == "bomb";
    // The flash is set up before the camera is looked for, so it shows even without a
    // SmoothFollow.
    flashColor_ = bomb ? kBombFlash : kHitFlash;
    flashLeft_ = flashSeconds;
    SmoothFollow* follow = followCamera();
    if (!follow) return;
    follow->shake(bomb ? kBombShakeStrength : kShakeStrength, shakeSeconds);
    // The ragdoll's body takes the fall; without a ragdoll the runner lies where it died.
    Ref<SceneObject> fallen = game.m_player;
    if (SceneObject* ragdoll = game.m_playerRagDoll.get(); ragdoll && ragdoll->activeInHierarchy()) {
        // If the ragdoll has no part named bipName, the camera watches the ragdoll's root instead.
        SceneObject* body = findInTree(*ragdoll, game.bipName);
        fallen = ref(body ? *body : *ragdoll);
    }
    if (fallen) follow->watchFallen(fallen);
}

// Up and back down once: the figure swells by a third and settles.
void GameFeedback::pulse(float dt) {
    if (pulseLeft_ <= 0) return;
    pulseLeft_ = std::max(pulseLeft_ - dt, 0.0f);
    // Half a sine wave: with 0.15 of 0.3 seconds left the swell is 1.35, taking a font size of 40
    // to 54. The last step uses exactly 1, which puts the resting sizes back.
    const float swell = pulseLeft_ > 0 ? 1 + 0.35f * std::sin(kPi * (1 - pulseLeft_ / pulseSeconds)) : 1.0f;
    if (RectTransform* icon = coinIcon.get()) icon->sizeDelta = iconSize_ * swell;
    if (UiText* count = coinCount.get()) count->fontSize = static_cast<int>(std::lround(static_cast<float>(countFontSize_) * swell));
}

void GameFeedback::onGui() {
    Gui& g = world().gui();
    const float w = static_cast<float>(g.screenWidth()), h = static_cast<float>(g.screenHeight());
    if (flashLeft_ > 0) {
        GuiStyle flat = g.skin.box;
        flat.backgroundColor = flashColor_;
        // Fades evenly with the time left: a bomb's alpha of 0.7 is down to 0.35 halfway through.
        flat.backgroundColor.a *= flashLeft_ / flashSeconds;
        g.box({0, 0, w, h}, {}, flat);
    }
    for (const Pop& p : pops_)
        if (p.age >= 0) drawPop(p, w, h);
}

// The points rise and fade above the runner; a ring of sparkles spreads and turns around them.
void GameFeedback::drawPop(const Pop& pop, float w, float h) {
    Camera* camera = Camera::main(world());
    if (!camera) return;
    const Vec3 v = camera->worldToViewportPoint(pop.at, w / h);
    // A point behind the camera would still project to a place on the screen, so it is skipped.
    if (v.z <= 0) return;
    Gui& g = world().gui();
    const float unit = std::min(w, h) / 540;  // pixels of a 540-wide phone
    const float t = pop.age / popSeconds;
    // Viewport y runs upwards and GUI y downwards, hence 1 - v.y. The rise is 110 units in all,
    // which is 220 pixels when the shorter screen side is 1080.
    const float x = v.x * w, y = (1 - v.y) * h - 110 * unit * t;
    // Falls slowly at first, still 0.75 at half the life, so the points stay readable for most of
    // the rise.
    const float fade = 1 - t * t;
    const Color saved = g.color;

    if (sparkle)
        for (int i = 0; i < 6; ++i) {
            const float angle = static_cast<float>(i) * kPi / 3 + t * 1.5f;
            const float radius = (10 + 50 * t) * unit, size = (18 - 10 * t) * unit;
            g.color = {1, 1, 1, fade};
            g.drawTexture({x + std::cos(angle) * radius - size / 2, y + std::sin(angle) * radius - size / 2, size, size},
                          sparkle, ScaleMode::ScaleToFit);
        }
    GuiStyle style = g.skin.label;
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = false;
    // Pops in a little larger than it settles.
    style.fontSize = static_cast<int>(std::lround((26 + 10 * std::max(0.0f, 1 - t * 6)) * unit));
    const Rect box{x - 100 * unit, y - 30 * unit, 200 * unit, 60 * unit};
    // The dark copy goes first, two units down and right, so that the coloured text lies over its
    // own shadow.
    g.color = {0, 0, 0, 0.6f * fade};
    g.label({box.x + 2 * unit, box.y + 2 * unit, box.width, box.height}, pop.text, style);
    g.color = {kPopColor.r, kPopColor.g, kPopColor.b, fade};
    g.label(box, pop.text, style);
    // The colour belongs to the shared Gui, so leaving it changed would tint what is drawn next.
    g.color = saved;
}

}  // namespace vx
