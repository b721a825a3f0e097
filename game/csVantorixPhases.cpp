// The GUI phases of the game (title, tutorial, countdown, running, dead, end panel, retry
// countdown), the retry through the ad player and the start of a run.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/pool/Pool.h"
#include "engine/time/Time.h"
#include "game/MobileSkySystem.h"
#include "game/csVantorix.h"

namespace vx {

namespace {
constexpr float kPageDropSpeed = 1600;  // pixels per second while a page drops in
// The countdown shows 3, 2, 1 and go for a second each, from 15 to 19 s of the phase's clock;
// a retry starts its clock at the countdown.
constexpr float kCountdownStart = 15;
constexpr float kCountdownEnd = kCountdownStart + 4;
}  // namespace

void csVantorix::onGui() {
    readScreenSize();
    world().gui().skin.label.alignment = TextAnchor::UpperCenter;
    if (startMenu && !startButtonPressed)
        handleTitleScreen();
    else if (startMenu)
        handleTutorial();
    else if (m_player && m_player_stat)
        handleRunningGui();
    else
        handleDeadGui();
}

bool csVantorix::invisibleButton(const char* caption) {
    Gui& g = world().gui();
    Color saved = g.color;
    g.color = {1, 1, 1, 0};
    bool clicked = g.button({0, 0, static_cast<float>(g.screenWidth()), static_cast<float>(g.screenHeight())}, caption);
    g.color = saved;
    return clicked;
}

void csVantorix::handleTitleScreen() {
    setCrossPromotion(true);
    Gui& g = world().gui();
    if (start_4)
        g.drawTexture({0, 0, static_cast<float>(g.screenWidth()), static_cast<float>(g.screenHeight())}, start_4,
                      ScaleMode::ScaleAndCrop, false);
    // The autopilot taps through the title screen so that a headless run plays.
    if (invisibleButton("start") || test) {
        startButtonPressed = true;
        enterPhase(GamePhase::Tutorial);
    }
}

void csVantorix::drawPage(const TexturePtr& page, float slideOffset) {
    Gui& g = world().gui();
    Rect r{20 * GUIsF.y, (slideOffset + 20) * GUIsF.x, static_cast<float>(g.screenWidth()) - 40 * GUIsF.y,
           static_cast<float>(g.screenHeight()) - 200 * GUIsF.x};
    g.drawTexture(r, page, ScaleMode::ScaleToFit);
}

void csVantorix::drawCountdown(float t) {
    const TexturePtr* images[] = {&count_3, &count_2, &count_1, &count_go};
    const TexturePtr* image = nullptr;
    for (int i = 0; i < 4; ++i) {
        const float from = kCountdownStart + static_cast<float>(i);
        if (t > from && t < from + 1) image = images[i];
    }
    if (!image || !*image) return;
    Rect r{700 * GUIsF.y, 700 * GUIsF.x, 500 * GUIsF.y, 500 * GUIsF.x};
    world().gui().drawTexture(r, *image, ScaleMode::ScaleToFit);
}

void csVantorix::handleTutorial() {
    setCrossPromotion(true);

    float t0 = m_resetTimer;
    float offset = std::min(t0 <= 1.2f ? t0 * kPageDropSpeed - kPageDropSpeed : 0.0f, 0.0f);
    m_resetTimer += world().time().deltaTime();

    if (!tryagainButtonPressed && (invisibleButton("start") || test)) {
        tryagainButtonPressed = true;
        if (start_additional_explanation_3) m_resetTimer = 30.1f;
        else if (start_additional_explanation_2) m_resetTimer = 25.1f;
        else if (start_additional_explanation_1) m_resetTimer = 20.1f;
        else m_resetTimer = 15.1f;
    }
    float t = m_resetTimer;

    if (t < 5) drawPage(start_1, offset);
    else if (t < 10) drawPage(start_2, offset);
    else if (t > 10 && t < 15) drawPage(start_3, offset);
    else if (start_additional_explanation_1 && t > 15 && t < 20) drawPage(start_additional_explanation_1, offset);
    else if (start_additional_explanation_2 && t > 20 && t < 25) drawPage(start_additional_explanation_2, offset);
    else if (start_additional_explanation_3 && t > 25 && t < 30) drawPage(start_additional_explanation_3, offset);
    else if (t < kCountdownEnd) {
        // A frame that lands exactly on a window's edge shows nothing; it must not start the run.
        if (t > kCountdownStart) enterPhase(GamePhase::Countdown);
        drawCountdown(t);
    } else {
        startFirstRun();
    }
}

void csVantorix::startFirstRun() {
    startMenu = false;
    m_resetTimer = 0;
    CreatePlayer();
    resetSkyTime();
    tryagainButtonPressed = false;
}

void csVantorix::handleRunningGui() {
    drawRunningHud();
    if (playPanel) playPanel->setActive(true);
    setCrossPromotion(false);
}

void csVantorix::handleDeadGui() {
    setCrossPromotion(true);
    m_resetTimer += world().time().deltaTime();
    if (m_resetTimer <= showTimeEndGame) {
        enterPhase(GamePhase::EndDelay);
        return;
    }
    // The running HUD's figures would only repeat the end panel's, and go stale behind it.
    if (playPanel) playPanel->setActive(false);
    showEndPanel(!tryagainButtonPressed);
    if (!tryagainButtonPressed) {
        enterPhase(GamePhase::EndPanel);
        if (panel) panel->setActive(true);
        // The autopilot taps "try again" once per end panel.
        bool autopilotTap = test && !autopilotRetried_;
        if (invisibleButton("try again") || autopilotTap) {
            autopilotRetried_ = true;
            VorlaneVideoAds();
        }
    }
    if (tryagainButtonPressed) {
        enterPhase(GamePhase::RetryCountdown);
        float t = m_resetTimer;
        if (t > kCountdownStart && t < kCountdownStart + 1) {
            m_dieReason.clear();
            if (panel) panel->setActive(false);
        }
        drawCountdown(t);
        if (t > kCountdownEnd) {
            startMenu = false;
            tryagainButtonPressed = false;
            CreatePlayer();
            m_resetTimer = 0;
        }
    }
}

void csVantorix::VorlaneVideoAds() {
    if (SceneObject* ads = world().find("VorlaneVideoAds"))
        ads->sendMessage("VorlaneShowVideoAd", MessageArg{ref(object())});
    else
        OnTryAgainButtonPressed();
}

void csVantorix::VorlaneVideoAdFinished(bool /*finished*/) {
    // An answer only means something while the end panel waits for it; a late or repeated
    // answer must not tear the track down under a countdown or a running runner.
    if (startMenu || tryagainButtonPressed || (m_player && m_player_stat)) return;
    OnTryAgainButtonPressed();
}

void csVantorix::OnTryAgainButtonPressed() {
    tryagainButtonPressed = true;
    DestroyAllCells();
    resetAndDespawnRagdoll();
    CreateCells();
    m_resetTimer = kCountdownStart;
    resetSkyTime();
}

void csVantorix::CreatePlayer() {
    OptimizeGame();
    Pool* p = pool();
    if (p && m_player && m_player->activeInHierarchy()) p->despawn(m_player.get());
    m_player = p ? ref(p->spawn(m_playerPrefab)) : Ref<SceneObject>{};
    setUpRunner();
    m_player_stat = true;
    commitRun();
    if (m_playerRagDoll && m_playerRagDoll->activeInHierarchy()) resetAndDespawnRagdoll();
    if (BonusUndestructableStart) activateEffectChildren(BonusUndestructableStart, false);
    undestructableTimeLeft = 0;
    autopilotRetried_ = false;
    currentRun_ = RunRecord{};
    currentRun_.startTime = world().time().time();
    enterPhase(GamePhase::Running);
}

void csVantorix::resetAndDespawnRagdoll() {
    SceneObject* ragdoll = m_playerRagDoll.get();
    if (!ragdoll) return;
    resetBodies(ragdoll);
    if (Pool* p = pool()) p->despawn(ragdoll);
}

void csVantorix::resetSkyTime() {
    if (!weatherSphere) return;
    if (auto* sky = weatherSphere->getComponentInChildren<MobileSkySystem>(true)) sky->setTime();
}

void csVantorix::setCrossPromotion(bool enabled) {
    if (AdButtonsActivated == enabled) return;
    AdButtonsActivated = enabled;
    // The button objects carry only their promotion component, so switching the object's
    // components switches exactly that one.
    auto setAll = [enabled](SceneObject* o) {
        for (const auto& c : o->components()) c->setEnabled(enabled);
    };
    if (AdButtonSpotAndroid) setAll(AdButtonSpotAndroid.get());
    if (AdButtonSpotFreeIOS) setAll(AdButtonSpotFreeIOS.get());
    if (AdButtonSocialNetwork)
        for (SceneObject* child : AdButtonSocialNetwork->children()) setAll(child);
}

void csVantorix::enterPhase(GamePhase p) {
    if (!phaseHistory_.empty() && phase_ == p) return;
    phase_ = p;
    phaseHistory_.push_back({p, world().time().time()});
}

}  // namespace vx
