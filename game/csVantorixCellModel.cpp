// The ground model of a cell: which template, at which rotation about the vertical, by the
// cell's type, heading, theme and neighbours.
#include <array>

#include "engine/core/World.h"
#include "engine/pool/Pool.h"
#include "game/CellHeading.h"
#include "game/csVantorix.h"

namespace vx {

using enCellDir = csVantorix::enCellDir;
using enCellType = csVantorix::enCellType;
using enCellTheme = csVantorix::enCellTheme;

namespace {

struct ModelChoice {
    Prefab prefab;
    float yaw = 0;
};

// Rotations of the gap tiles by heading, in the column order: bridge cell next to bridge,
// bridge cell next to stone, stone next to stone, stone next to bridge.
float gapYaw(enCellDir dir, int column) {
    static constexpr float table[4][4] = {
        {0, 180, 0, 0},     // North
        {90, 270, 90, 90},  // East
        {270, 90, 270, 270},  // West
        {180, 0, 180, 180},   // South
    };
    return table[static_cast<int>(dir)][column];
}

// A run cell's tile by the side it links through, checked in order (a later link wins): a
// straight tile for a link behind it, a corner for a link at a side. "NorthSouth" links
// nowhere and fills the rows; the zigzag never runs south, so South has no tile.
struct RunLink {
    enCellDir side;
    bool corner;
    float yaw;
};

const std::array<RunLink, 3>& runLinks(enCellDir dir) {
    constexpr enCellDir none = enCellDir::NorthSouth;
    static constexpr std::array<std::array<RunLink, 3>, 4> table{{
        {{{enCellDir::South, false, 0}, {enCellDir::West, true, 0}, {enCellDir::East, true, 90}}},  // North
        {{{enCellDir::West, false, 90}, {enCellDir::South, true, 180}, {none, false, 0}}},          // East
        {{{enCellDir::East, false, 270}, {enCellDir::South, true, 270}, {none, false, 0}}},         // West
        {{{none, false, 0}, {none, false, 0}, {none, false, 0}}},                                 // South
    }};
    return table[static_cast<size_t>(dir)];
}

float ledgeYaw(enCellDir dir, bool left) {
    static constexpr float table[4][2] = {{0, 180}, {90, 270}, {270, 90}, {180, 0}};
    return table[static_cast<int>(dir)][left ? 0 : 1];
}

}  // namespace

void csVantorix::CreateCellModel(const CellPtr& cell) {
    stCell& c = *cell;
    bool bridge = c.CellTheme == enCellTheme::Bridge;
    enCellDir dir = c.CellDirection;
    if (dir != enCellDir::North && dir != enCellDir::East && dir != enCellDir::West && dir != enCellDir::South) return;
    ModelChoice choice;
    switch (c.CellType) {
        case enCellType::Run: {
            const Prefab& straight = bridge ? m_Bridge_ITile : m_ITile;
            const Prefab& corner = bridge ? m_Bridge_LTile : m_LTile;
            for (const RunLink& link : runLinks(dir))
                if (c.neighbour(link.side)) choice = {link.corner ? corner : straight, link.yaw};
            break;
        }
        case enCellType::JumpGap: {
            CellPtr n = c.neighbour(crossways(dir) ? enCellDir::East : enCellDir::North);
            bool nextBridge = n ? n->CellTheme == enCellTheme::Bridge : bridge;
            int column = bridge ? (nextBridge ? 0 : 1) : (nextBridge ? 3 : 2);
            bool sameTheme = column == 0 || column == 2;
            if (sameTheme) {
                choice = {bridge ? m_Bridge_ITileBroken : m_ITileBroken, gapYaw(dir, column)};
            } else {
                if (bridge) c.CellPosition.y = m_tileBaseHeightRuin;
                choice = {m_Bridge2Stone_ITile, gapYaw(dir, column)};
            }
            break;
        }
        case enCellType::JumpObstacle:
            choice = {bridge ? m_Bridge_ITile_ObstacleJump : m_ITile_ObstacleJump, crossways(dir) ? 90.0f : 0.0f};
            break;
        case enCellType::DuckObstacle:
            choice = {bridge ? m_Bridge_ITile_ObstacleDuck : m_ITile_ObstacleDuck, crossways(dir) ? 90.0f : 0.0f};
            break;
        case enCellType::LedgeLeft:
        case enCellType::LedgeRight:
            choice = {bridge ? m_Bridge_ITileBrokenHalf : m_ITileBrokenHalf,
                      ledgeYaw(dir, c.CellType == enCellType::LedgeLeft)};
            break;
    }
    if (!choice.prefab) return;
    Pool* p = pool();
    if (!p) return;
    SceneObject* model = p->spawn(choice.prefab, c.CellPosition, Quat::euler(0, choice.yaw, 0), &object());
    if (!model) return;
    killAllLights(model);
    killAllParticles(model);
    killAllAnimations(model);
    killAllAnimationScripts(model);
    c.CellModel = ref(model);
}

}  // namespace vx
