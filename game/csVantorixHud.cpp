// Scores, the bonus bar, the running HUD, the end panel and the stored bests. A record is
// committed to stored settings only when the next run starts, so the end panel shows this
// run's values beside the bests from before it.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderComponent.h"
#include "engine/time/Time.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiText.h"
#include "game/csVantorix.h"

namespace vx {

namespace {
// readBests and commitRun share these keys, so changing a string leaves the old record unread and
// the best starts again from 0.
constexpr const char* kDistanceKey = "m_distanceRun";
constexpr const char* kGeneralScoreKey = "m_generalScore";
constexpr const char* kCoinsKey = "m_coinsCollected";
constexpr const char* kPointsKey = "bestScorePointsCounter";
constexpr const char* kEnemiesKey = "m_enemiesCollected";

// The platform's default float text: up to seven significant digits, no trailing zeros.
std::string number(float v) {
    char buf[32];
    // 1500.0 prints as 1500; from ten million on, %g turns to an exponent and 12345678 prints as
    // 1.234568e+07. Sign and exponent included, 32 characters are enough for a float.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// The cast drops the fraction, so 1999.9 shows as 1999, and large scores stay in plain digits
// where number() would print an exponent.
std::string points(float v) { return std::to_string(static_cast<long long>(v)); }

void setText(const Ref<UiText>& label, const std::string& text) {
    if (label) label->text = text;
}

void switchOn(const Ref<Component>& c, bool enabled) {
    if (c) c->setEnabled(enabled);
}
}  // namespace

void csVantorix::findHudWidgets() {
    World& w = world();
    auto label = [&w](const char* name) -> Ref<UiText> {
        SceneObject* o = w.find(name);
        return o ? ref(o->getComponent<UiText>()) : Ref<UiText>{};
    };
    // A bar may be a UI graphic or an ordinary rendered object; the RenderComponent is taken only
    // when there is no UiGraphic. Both come back as Component, so switchOn treats them alike.
    auto renderer = [&w](const char* name) -> Ref<Component> {
        SceneObject* o = w.find(name);
        if (!o) return {};
        if (auto* g = o->getComponent<UiGraphic>()) return ref<Component>(g);
        return ref<Component>(o->getComponent<RenderComponent>());
    };
    actualScoreCoins = label("actualScoreCoins");
    bestScoreCoins = label("bestScoreCoins");
    actualScoreEnemies = label("actualScoreEnemies");
    bestScoreEnemies = label("bestScoreEnemies");
    actualScoreDistance = label("actualScoreDistance");
    bestScoreDistance = label("bestScoreDistance");
    actualScore = label("actualScore");
    bestScore = label("bestScore");
    if (SceneObject* plane = w.find("scorePlane")) ScorePlane = ref(plane->getComponent<UiRawImage>());
    panel = ref(w.find("panel"));
    actualScoreCoinsPlay = label("actual_score_text_coins");
    bestScoreCoinsPlay = label("best_score_text_coins");
    actualScoreDistancePlay = label("actual_score_text_distance");
    bestScoreDistancePlay = label("best_score_text_distance");
    actualScoreCoinsPointsPlay = label("actual_score_text_coins_points");
    actualScorePointsPlay = label("actual_score_text_points");
    bonusBar1 = renderer("Bonus Bar 1");
    bonusBar2 = renderer("Bonus Bar 2");
    bonusBar3 = renderer("Bonus Bar 3");
    bonusBar4 = renderer("Bonus Bar 4");
    bonusBar5 = renderer("Bonus Bar 5");
    bonusBarBottom = renderer("Bonus Bar bottom");
    bonusBarTop = renderer("Bonus Bar top");
    bonusBarMultiplier = label("bonus_bar_multiplier");
    playPanel = ref(w.find("playPanel"));
    // A scene without the panels still plays; it only lacks the end panel or running HUD.
    if (panel) panel->setActive(false);
    if (playPanel) playPanel->setActive(false);
}

void csVantorix::readBests() {
    Prefs& prefs = world().prefs();
    m_distanceRunBest = prefs.getFloat(kDistanceKey, 0);
    m_generalScoreBest = prefs.getFloat(kGeneralScoreKey, 0);
    m_coinsCollectedBest = prefs.getFloat(kCoinsKey, 0);
    bestScorePointsCounter = prefs.getFloat(kPointsKey, 0);
    m_enemiesCollectedBest = prefs.getFloat(kEnemiesKey, 0);
}

void csVantorix::updateScoreWhileRunning(float dt) {
    // Six enemies raise it by one: 5 give 1, 6 give 2, 13 give 3. Set it before updateBonusBar,
    // which divides by it; the + 1 keeps that divisor above zero.
    ScoreMultiplier = std::floor(m_enemiesCollected / 6) + 1;
    updateBonusBar();
    setText(bonusBarMultiplier, number(ScoreMultiplier) + " x");
    // Scaling by dt makes this a rate: multiplier 3 at run speed 2 earns 3 * 2 * 40 = 240 points a
    // second. UpdateCoins adds to the same counter.
    actualScorePointsCounter += ScoreMultiplier * dt * m_playerRunSpeed * 40;
    setText(actualScorePointsPlay, points(actualScorePointsCounter));
}

void csVantorix::updateBonusBar() {
    const float e = m_enemiesCollected;
    const float rem = std::fmod(e, ScoreMultiplier);
    // For enemies 1 to 5 the multiplier is 1 and the remainder 0, so the tests on e itself choose
    // the bar. These branches only switch on, so earlier bars stay lit until the sixth enemy,
    // where fmod(6, 2) is 0 and all go off.
    if (rem == 1 || e == 1) {
        switchOn(bonusBar1, true);
        switchOn(bonusBarBottom, true);
    } else if (rem == 2 || e == 2) {
        switchOn(bonusBar2, true);
    } else if (rem == 3 || e == 3) {
        switchOn(bonusBar3, true);
    } else if (rem == 4 || e == 4) {
        switchOn(bonusBar4, true);
    } else if (rem == 5 || e == 5) {
        switchOn(bonusBar5, true);
        switchOn(bonusBarTop, true);
    } else if (rem == 0 && e > 5) {
        setBonusBar(false);
    }
}

void csVantorix::setBonusBar(bool on) {
    for (const Ref<Component>* r : {&bonusBar1, &bonusBar2, &bonusBar3, &bonusBar4, &bonusBar5, &bonusBarBottom, &bonusBarTop})
        switchOn(*r, on);
}

void csVantorix::drawRunningHud() {
    if (stickmanRun) drawCoinBar();
    setText(actualScoreCoinsPlay, number(m_coinsCollected));
    setText(bestScoreCoinsPlay, number(m_coinsCollectedBest));
    setText(actualScoreDistancePlay, number(m_distanceRun) + " m");
    setText(bestScoreDistancePlay, number(m_distanceRunBest) + " m");
    setText(actualScoreCoinsPointsPlay, number(m_coinsCollected));
}

void csVantorix::drawCoinBar() {
    Gui& g = world().gui();
    // GUIsF.y scales widths and GUIsF.x heights, the same crossing as in drawPage and
    // drawCountdown.
    const float sx = GUIsF.y, sy = GUIsF.x;
    g.beginGroup({488 * sx, 85 * sy, 1400 * sx, 60 * sy});
    if (emptyTex) g.drawTexture({0, 0, 855 * sx, 80 * sy}, emptyTex, ScaleMode::StretchToFill);
    g.beginGroup({0, 0, 855 * sx, 80 * sy});
    // The picture is stretched to the fill width, not cropped: barDisplay 100 gives 125 * sx, and
    // 0 still leaves 25 * sx.
    if (fullTex) g.drawTexture({0, 0, (barDisplay + 25) * sx, 80 * sy}, fullTex, ScaleMode::StretchToFill);
    g.endGroup();
    g.endGroup();
    if (progress_score) g.drawTexture({260 * sx, 20 * sy, 1400 * sx, 200 * sy}, progress_score, ScaleMode::ScaleToFit);
}

// handleDeadGui calls this on every GUI pass after the end delay. It passes fillLabels as false
// once a retry is under way, so the figures keep their last text during the countdown.
void csVantorix::showEndPanel(bool fillLabels) {
    setBonusBar(false);
    if (ScorePlane) {
        // Stays null for a reason not listed below, and the plane then keeps its picture. The
        // retry countdown relies on that, since it clears m_dieReason while this method still
        // runs.
        const TexturePtr* picture = nullptr;
        if (m_dieReason == "bomb") picture = &die_1;
        else if (m_dieReason == "direction" || m_dieReason == "side") picture = &die_2;
        else if (m_dieReason == "impact") picture = &die_3;
        else if (m_dieReason == "head") picture = &die_4;
        else if (m_dieReason == "obstacle") picture = &die_5;
        else if (m_dieReason == "gap") picture = &die_6;
        if (picture) ScorePlane->texture = *picture;
    }
    if (!fillLabels) return;
    setText(actualScoreCoins, number(m_coinsCollected));
    setText(bestScoreCoins, number(m_coinsCollectedBest));
    setText(actualScoreEnemies, number(m_enemiesCollected));
    setText(bestScoreEnemies, number(m_enemiesCollectedBest));
    setText(actualScore, points(actualScorePointsCounter));
    setText(bestScore, points(bestScorePointsCounter));
    setText(actualScoreDistance, number(m_distanceRun) + " m");
    setText(bestScoreDistance, number(m_distanceRunBest) + " m");
    setText(actualScorePoints, number(m_generalScore));
    setText(bestScorePoints, number(m_generalScoreBest));
}

void csVantorix::commitBest(float& value, float& best, const char* key, bool& changed) {
    // Against a best of 100, a value of 120 is stored, while 100 or 80 changes nothing. The run's
    // counter is zeroed below in either case.
    if (value > best) {
        best = value;
        world().prefs().setFloat(key, best);
        changed = true;
    }
    value = 0;
}

// Called from CreatePlayer, so it also clears the counters for the new run. The five calls share
// changed and only ever set it, so one better value leads to one save.
void csVantorix::commitRun() {
    bool changed = false;
    commitBest(m_distanceRun, m_distanceRunBest, kDistanceKey, changed);
    commitBest(m_generalScore, m_generalScoreBest, kGeneralScoreKey, changed);
    commitBest(m_coinsCollected, m_coinsCollectedBest, kCoinsKey, changed);
    commitBest(actualScorePointsCounter, bestScorePointsCounter, kPointsKey, changed);
    commitBest(m_enemiesCollected, m_enemiesCollectedBest, kEnemiesKey, changed);
    if (changed) world().prefs().save();
}

// Must run before commitRun zeroes the counters. The list gets a copy, so CreatePlayer can reset
// currentRun_ afterwards.
void csVantorix::recordFinishedRun() {
    currentRun_.endTime = world().time().time();
    currentRun_.distance = m_distanceRun;
    currentRun_.coins = m_coinsCollected;
    currentRun_.enemies = m_enemiesCollected;
    currentRun_.points = actualScorePointsCounter;
    currentRun_.dieReason = m_dieReason;
    finishedRuns_.push_back(currentRun_);
}

}  // namespace vx
