// Coins, land mines, enemies and bonuses: placed on each new cell by chance, and resolved
// every frame by the runner's distance to them (no colliders take part).
#include <cmath>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/render/RenderComponent.h"
#include "game/CellHeading.h"
#include "game/csVantorix.h"

namespace vx {

using enCellDir = csVantorix::enCellDir;
using enCellType = csVantorix::enCellType;
using enCellTheme = csVantorix::enCellTheme;

namespace {
constexpr float kCoinReach = 0.3f;
constexpr float kMineReach = 0.2f;
constexpr float kBonusReach = 0.2f;
constexpr float kEnemyReach = 0.3f;
constexpr float kLaneWidth = 0.3f;

// Bands of 16 draws, with a wider last one: 0 to 15 is blue, 80 and above is cyan.
Color coinTint(int draw) {
    if (draw < 16) return {0, 0, 1, 1};
    if (draw < 32) return {0, 1, 0, 1};
    if (draw < 48) return {1, 0, 0, 1};
    if (draw < 64) return {1, 1, 0, 1};
    if (draw < 80) return {1, 0, 1, 1};
    return {0, 1, 1, 1};
}

// Matches the prefab's name anywhere in the text, so an instance name with something added still
// counts. An empty prefab matches nothing.
bool contains(const std::string& haystack, const Prefab& p) {
    return p && haystack.find(p->name) != std::string::npos;
}

using ObjectList = std::vector<Ref<SceneObject>>;

// Walks one list of every live cell, each from its last entry to its first, and hands every
// object closer than reach to the runner to hit(list, index, object); hit returns false to
// stop the walk. Entries before the index may be erased by hit.
template <class Hit>
void forEachInReach(const std::vector<csVantorix::CellPtr>& cells, ObjectList csVantorix::stCell::*list, Vec3 runner,
                    float reach, Hit&& hit) {
    for (const csVantorix::CellPtr& cell : cells) {
        ObjectList& objects = (*cell).*list;
        // Going backwards lets hit erase entry i, since only entries already visited move down.
        // The signed index matters too: an empty list starts at -1 and skips the loop.
        for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i) {
            SceneObject* o = objects[static_cast<size_t>(i)].get();
            // Empty entries are passed over and stay in the list. An object exactly at reach is
            // not hit.
            if (!o || distance(o->position(), runner) >= reach) continue;
            if (!hit(objects, i, o)) return;
        }
    }
}

void eraseAt(ObjectList& list, int index) { list.erase(list.begin() + index); }
}  // namespace

float csVantorix::laneOffsetOf(const stCell& cell) {
    int lane = world().random().range(-1, 1);
    // A ledge cell overrides the random lane, as long as its heading has a ledgeLane: with
    // ledgeLane 1, LedgeRight gives +0.3 and LedgeLeft -0.3. The draw above is made for every
    // cell, ledge or not.
    const int ledge = headingOf(cell.CellDirection).ledgeLane;
    if (ledge != 0 && cell.CellType == enCellType::LedgeRight) lane = ledge;
    if (ledge != 0 && cell.CellType == enCellType::LedgeLeft) lane = -ledge;
    return static_cast<float>(lane) * kLaneWidth;
}

Vec3 csVantorix::sideways(const stCell& cell, float offset) const {
    return headingOf(cell.CellDirection).across * offset;
}

Vec3 csVantorix::alongHeading(const stCell& cell, float fraction) const {
    // CellPosition is the middle of the cell, so fraction 0 is its near edge, 0.5 the middle and 1
    // the far edge. With a spacing of 4, 0.1 lands 1.6 before the middle.
    return cell.CellPosition + headingOf(cell.CellDirection).step * (fraction * m_cellSpacing - 0.5f * m_cellSpacing);
}

// Where an enemy or a bonus stands: the cell's lane, at a random distance in the first or the
// last stretch of the cell (the lane is drawn before the distance).
Vec3 csVantorix::pickupPlace(const stCell& cell, float height) {
    Random& rnd = world().random();
    Vec3 side = sideways(cell, laneOffsetOf(cell));
    float r = rnd.range(0.1f, 0.4f);
    // About half the time the near distance is replaced by a far one, so nothing stands between
    // 0.4 and 0.6 of the cell.
    if (rnd.value() <= 0.5f) r = rnd.range(0.6f, 0.95f);
    Vec3 pos = alongHeading(cell, r);
    // The height is absolute and replaces the cell's own y.
    pos.y = height;
    return pos + side;
}

Quat csVantorix::faceRunnerRotation(enCellDir dir) const {
    const CellHeading& h = headingOf(dir);
    // Adding 180 turns the object against the direction of travel: yaw 90 becomes 270.
    return h.travelled ? Quat::euler(0, h.yaw + 180, 0) : Quat::identity();
}

void csVantorix::CreateLandMine(const CellPtr& cell) {
    Random& rnd = world().random();
    const stCell& c = *cell;
    // bombQuantity is a probability, so 0.1 means about one eligible cell in ten. The index test
    // keeps cells 0 to 2 free of mines at the start of the track.
    if (!(rnd.value() < bombQuantity && indexOfCell(cell) > 2 && c.CellType == enCellType::Run && !isCornerCell(cell)))
        return;
    Pool* p = pool();
    if (!p) return;
    const CellHeading& h = headingOf(c.CellDirection);
    const Quat rot = h.travelled ? Quat::euler(0, h.yaw, 0) : Quat::identity();
    const bool stone = c.CellTheme == enCellTheme::Stone;
    if (stone) {
        Vec3 extra{0, 0.1f, 0};
        if (bombFlexiblePosition) {
            float r = rnd.range(-BombPositionRange, BombPositionRange);
            extra += h.across * r;
        }
        if (SceneObject* mine = p->spawn(m_LandMine, c.CellPosition + Vec3{0, bombHeight, 0} + extra, rot))
            cell->m_mines.push_back(ref(mine));
    }
    // The warning sign stands before the mine, beside the track; under a bridge it is never seen.
    const Vec3 base = c.CellPosition + Vec3{0, stone ? 1.0f : -5.0f, 0} + h.signOffset * m_cellSpacing;
    // Outside the Stone theme base sits 5 below the cell, so at ground level the sign is dropped,
    // just as the mine was. The sign goes into m_deco, not m_mines, so UpdateMines never measures
    // the distance to it.
    if (base.y > 0)
        if (SceneObject* sign = p->spawn(m_LandMineSign, base, rot)) cell->m_deco.push_back(ref(sign));
}

void csVantorix::CreateCoins(const CellPtr& cell) {
    Random& rnd = world().random();
    if (rnd.value() <= 0.25f) return;
    Pool* p = pool();
    if (!p) return;
    const stCell& c = *cell;
    // Drawn once for the whole cell, so its coins form a line in one lane.
    const Vec3 side = sideways(c, laneOffsetOf(c));
    const bool arc = c.CellType == enCellType::JumpGap || c.CellType == enCellType::JumpObstacle;
    for (size_t i = 0; i < stCell::kCoins; ++i) {
        // The row starts in the middle of the cell and goes on in steps of a tenth of its length.
        const float f = 0.5f + 0.1f * static_cast<float>(i);
        Vec3 pos = alongHeading(c, f);
        pos.y = m_coinHeight + 0.1f;
        if (arc) {
            // Lifts the row to five ninths of the jump height and bends it by a sine in radians: f
            // = 0.5 gives -0.096, 0.7 gives +0.066 and 0.8 gives +0.099.
            pos.y += jumpHeight / 9 * 5 + std::sin(10 * f) * 0.1f;
            // Takes back the difference between the two jump heights, leaving five ninths of
            // jumpLowHeight: with 0.9 and 0.45, 0.5 - 0.25 = 0.25.
            if (c.CellType == enCellType::JumpObstacle) pos.y += (jumpHeight - jumpLowHeight) / -9 * 5;
            pos += headingOf(c.CellDirection).arcLead * (m_cellSpacing / 5);
        }
        pos += side;

        Prefab chosen = m_GoldCoin;
        bool tint = false;
        int tintDraw = 0;
        if (m_GoldCoin2) {
            int d = rnd.range(0, 100);
            // m_GoldCoin takes the first band and everything from 64 up, 52 draws in 100; the
            // other three get 16 each. This mix takes precedence over tinting.
            chosen = d < 16 ? m_GoldCoin : d < 32 ? m_GoldCoin1 : d < 48 ? m_GoldCoin2 : d < 64 ? m_GoldCoin3 : m_GoldCoin;
        } else if (gingerbreadRun || changeColorCoins) {
            tint = true;
            tintDraw = rnd.range(0, 100);
        }
        // The divisor grows along the row, so each coin is turned differently: with goldCoinY 0, f
        // = 0.5 gives 360 degrees and f = 0.7 gives 300. It is never below 1.
        Quat rot = Quat::euler(goldCoinX, (goldCoinY + 360) / (f + 0.5f), goldCoinZ);
        SceneObject* coin = p->spawn(chosen, pos, rot);
        if (!coin) continue;
        if (tint)
            if (auto* r = coin->getComponentInChildren<RenderComponent>(true))
                if (MaterialPtr m = r->material()) m->color = coinTint(tintDraw);
        killAllAnimations(coin);
        cell->m_coins.push_back(ref(coin));
    }
}

void csVantorix::CreateEnemies(const CellPtr& cell) {
    const stCell& c = *cell;
    if (c.CellType == enCellType::JumpGap || c.CellType == enCellType::JumpObstacle) return;
    Random& rnd = world().random();
    if (!(rnd.value() < enemiesQuantity)) return;
    Quat rot = faceRunnerRotation(c.CellDirection);
    Vec3 pos = pickupPlace(c, enemiesHeight);
    const Prefab& chosen = Enemies[static_cast<size_t>(rnd.range(0, static_cast<int>(Enemies.size())))];
    Pool* p = pool();
    SceneObject* enemy = p ? p->spawn(chosen, pos, rot) : nullptr;
    if (!enemy) return;
    killAllAnimations(enemy);
    cell->m_enemies.push_back(ref(enemy));
}

void csVantorix::CreateBonus(const CellPtr& cell) {
    const stCell& c = *cell;
    if (c.CellType == enCellType::JumpGap || c.CellType == enCellType::JumpObstacle) return;
    // Corner tiles are recognised by model name; a cell without a model passes this test.
    if (c.CellModel && (contains(c.CellModel->name(), m_Bridge_LTile) || contains(c.CellModel->name(), m_LTile))) return;
    Random& rnd = world().random();
    if (!(rnd.value() < bonusQuantity)) return;
    Quat rot = faceRunnerRotation(c.CellDirection);
    Vec3 pos = pickupPlace(c, bonusHeight);
    int kind = rnd.range(1, 4);
    const Prefab& chosen = kind == 1 ? BonusUndestructable : kind == 2 ? BonusSlowSpeedDown : BonusMoreSpeed;
    // A kind without a prefab leaves the cell without a bonus; no other kind is tried.
    if (!chosen) return;
    Pool* p = pool();
    SceneObject* bonus = p ? p->spawn(chosen, pos, rot) : nullptr;
    if (!bonus) return;
    killAllParticles(bonus);
    cell->m_bonus.push_back(ref(bonus));
}

void csVantorix::UpdateCoins() {
    if (!m_player || !m_player_stat) return;
    Pool* p = pool();
    forEachInReach(m_cells, &stCell::m_coins, m_player->position(), kCoinReach, [&](ObjectList& coins, int i, SceneObject* coin) {
        playAtRunner(m_chingAudio);
        if (p) p->despawn(coin);
        // Erasing the entry keeps the coin from being counted again on the next frame.
        eraseAt(coins, i);
        m_coinsCollected += 1;
        // A coin is worth at least 50 points, and 150 at multiplier 3.
        actualScorePointsCounter += std::max(ScoreMultiplier, 1.0f) * 50;
        return true;
    });
}

void csVantorix::UpdateMines() {
    if (!m_player || !m_player_stat || undestructableTimeLeft > 0) return;
    Pool* p = pool();
    forEachInReach(m_cells, &stCell::m_mines, m_player->position(), kMineReach, [&](ObjectList& mines, int i, SceneObject* mine) {
        // With noExplosion set the mine stays where it is, but the runner still dies below.
        if (!noExplosion && p) {
            p->spawn(m_Explosion, m_player->position());
            p->despawn(mine);
            eraseAt(mines, i);
        }
        die(true, true, m_explodeAudio, "bomb");
        // Ends the walk over all cells, so a second mine in reach cannot cause another death in
        // this call.
        return false;
    });
}

void csVantorix::UpdateBonus() {
    if (!m_player || !m_player_stat) return;
    forEachInReach(m_cells, &stCell::m_bonus, m_player->position(), kBonusReach, [&](ObjectList& bonuses, int i, SceneObject* bonus) {
        eraseAt(bonuses, i);
        takeBonus(bonus);
        return true;
    });
}

void csVantorix::takeBonus(SceneObject* bonus) {
    // Despawning keeps the instance in the pool, so its name outlives the call: no copy needed.
    const std::string& name = bonus->name();
    if (Pool* p = pool()) p->despawn(bonus);
    if (contains(name, BonusMoreSpeed)) {
        activateEffectChildren(BonusMoreSpeedStart, true);
        m_playerRunSpeed = std::clamp(m_playerRunSpeed + addSpeed, 0.5f, maxVelocityPlayer);
        setDefaultClipSpeed();
        playAtRunner(BonusMoreSpeedStartAudio);
    } else if (contains(name, BonusUndestructable)) {
        activateEffectChildren(BonusUndestructableStart, true);
        // Set, not added: a second bonus with 3 seconds left restarts the full time.
        undestructableTimeLeft = undestructableTime;
        playAtRunner(BonusUndestructableStartAudio);
    } else if (contains(name, BonusSlowSpeedDown)) {
        // Slowing stops at the starting speed: 3 less 1 with a start of 2.5 gives 2.5.
        m_playerRunSpeed = std::max(m_playerRunSpeed - substractSpeed, m_playerRunSpeedStart);
        m_playerRunSpeed = std::clamp(m_playerRunSpeed, 0.5f, maxVelocityPlayer);
        setDefaultClipSpeed();
        playAtRunner(BonusSlowSpeedDownStartAudio);
    }
}

void csVantorix::UpdateEnemies() {
    if (!m_player || !m_player_stat || Enemies.empty()) return;
    // Hit enemies stay in their list, so the same one can come back on later frames; hitEnemy
    // sorts out the repeats.
    forEachInReach(m_cells, &stCell::m_enemies, m_player->position(), kEnemyReach, [&](ObjectList&, int, SceneObject* enemy) {
        hitEnemy(enemy);
        return true;
    });
}

void csVantorix::hitEnemy(SceneObject* enemy) {
    Rigidbody* standing = enemy->getComponentInChildren<Rigidbody>(true);
    // Constraints of None mark an enemy already hit, because the first hit clears them below.
    // Without this test it would count on every frame in reach.
    if (!standing || standing->constraints() == RigidbodyConstraints::None) return;
    Random& rnd = world().random();
    if (!m_enemiesDieAudio.empty())
        playClipAtPoint(world(), m_enemiesDieAudio[static_cast<size_t>(rnd.range(0, static_cast<int>(m_enemiesDieAudio.size())))],
                        enemy->position());
    standing->setConstraints(RigidbodyConstraints::None);
    if (auto* anim = enemy->getComponentInChildren<Animation>(true)) anim->play(chooseAnimation("death"));

    const bool sliding = m_playerSlide > 0;
    if (!sliding) {
        std::string attack = chooseAnimation("attack");
        // Uses the count before this hit: at 6 with multiplier 2 the power attack is chosen, at 7
        // the plain one.
        if (std::fmod(m_enemiesCollected, ScoreMultiplier) == 0 && m_enemiesCollected > 5) {
            attack = chooseAnimation("powerattack");
            // If chooseAnimation only hands back the word it was given, the plain attack is used
            // instead.
            if (attack == "powerattack") attack = chooseAnimation("attack");
        }
        playAnimation(attack, 2 * m_playerRunSpeed, true);
        m_playerAttack = 10;
    }
    // Knocked away along the runner's heading, up, and a little to a random side.
    const float r = rnd.range(-400.0f, 400.0f);
    const CellHeading& h = headingOf(m_playerDirection);
    // Without a travelled heading there is no push, but the enemy still counts.
    if (h.travelled) {
        standing->addForce(h.step * enemyHitForce + Vec3{0, enemyUpForce, 0} + h.across * r);
        if (sliding) standing->addRelativeTorque(h.slideTorque + h.slideTorquePerUpForce * enemyUpForce);
    }
    // Raised last, after the attack choice; the multiplier follows at the next
    // updateScoreWhileRunning.
    m_enemiesCollected += 1;
}

}  // namespace vx
