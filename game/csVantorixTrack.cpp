// The track: a chain of cells on a grid, appended in batches ahead of the runner, dressed
// once (scenery, obstacle, model, pickups) and removed two places behind the runner.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "game/CellHeading.h"
#include "game/csVantorix.h"

namespace vx {

using enCellDir = csVantorix::enCellDir;
using enCellType = csVantorix::enCellType;
using enCellTheme = csVantorix::enCellTheme;

namespace {
// With even draws from 0 to 1, about 35 in 100 pass; raising the constant makes turns rarer.
constexpr float kTurnChance = 0.65f;  // a new cell turns when a draw exceeds this

enCellDir turnedHeading(enCellDir from, float lastTurnDir) {
    const CellHeading& h = headingOf(from);
    return lastTurnDir < 0 ? h.left : h.right;
}

// Drops the links between a cell and its neighbours both ways, as an expired record would read.
void unlink(csVantorix::stCell& cell) {
    // A retired cell lives on as a spare, so weak links to it would not expire by themselves and
    // would follow it to its next place on the track.
    for (auto* link : {&cell.NeighbourN, &cell.NeighbourS, &cell.NeighbourE, &cell.NeighbourW}) {
        if (csVantorix::CellPtr n = link->lock())
            for (auto* back : {&n->NeighbourN, &n->NeighbourS, &n->NeighbourE, &n->NeighbourW})
                if (back->lock().get() == &cell) back->reset();
        link->reset();
    }
}

// The scenery sides in the order they are dressed, with the chance p of their tall objects.
struct ScenerySide {
    enCellDir side;
    float p;
};
constexpr ScenerySide kScenerySides[] = {
    {enCellDir::West, 0.2f}, {enCellDir::East, 0.2f}, {enCellDir::North, 0.75f}, {enCellDir::South, 0.75f}};
}  // namespace

csVantorix::stCell::stCell(Vec3 cellPosition, enCellDir cellDirection, enCellType cellType)
    : CellPosition(cellPosition), CellDirection(cellDirection), CellType(cellType) {
    // Clearing a vector keeps its storage, so a reused cell can be filled again up to these counts
    // without allocating.
    m_deco.reserve(kMostDeco);
    m_coins.reserve(kCoins);
    for (auto* list : {&m_mines, &m_enemies, &m_bonus}) list->reserve(1);
}

// Makes a spare look newly built. The lists are only cleared, not despawned, so removeCell must
// have run before.
void csVantorix::stCell::reuse(Vec3 cellPosition, enCellDir cellDirection, enCellType cellType) {
    CellPosition = cellPosition;
    CellDirection = cellDirection;
    CellType = cellType;
    CellTheme = enCellTheme::Stone;
    CellModel.reset();
    NeighbourN.reset();
    NeighbourS.reset();
    NeighbourE.reset();
    NeighbourW.reset();
    for (auto* list : {&m_deco, &m_coins, &m_mines, &m_enemies, &m_bonus}) list->clear();
    Visited = false;
}

// Gives the link itself, so that the caller can set it, or null for a direction that has none.
std::weak_ptr<csVantorix::stCell>* csVantorix::stCell::link(enCellDir side) {
    CellHeading::Link member = headingOf(side).neighbour;
    return member ? &(this->*member) : nullptr;
}

// Null means either that the direction has no link or that the cell there is gone.
csVantorix::CellPtr csVantorix::stCell::neighbour(enCellDir side) const {
    CellHeading::Link member = headingOf(side).neighbour;
    return member ? (this->*member).lock() : nullptr;
}

int csVantorix::indexOfCell(const CellPtr& cell) const {
    auto it = std::find(m_cells.begin(), m_cells.end(), cell);
    return it == m_cells.end() ? -1 : static_cast<int>(it - m_cells.begin());
}

csVantorix::CellPtr csVantorix::newCell(Vec3 cellPosition, enCellDir cellDirection, enCellType cellType) {
    // A spare still held elsewhere (the runner's cell until the next run starts) must not change
    // under its holder.
    auto spare = std::find_if(spareCells_.begin(), spareCells_.end(), [](const CellPtr& c) { return c.use_count() == 1; });
    if (spare == spareCells_.end()) return std::make_shared<stCell>(cellPosition, cellDirection, cellType);
    CellPtr cell = std::move(*spare);
    spareCells_.erase(spare);
    cell->reuse(cellPosition, cellDirection, cellType);
    return cell;
}

// The caller must give up its own pointer, as a copy held elsewhere keeps newCell from using the
// spare.
void csVantorix::retireCell(CellPtr cell) {
    unlink(*cell);
    spareCells_.push_back(std::move(cell));
}

// Starts a track and expects m_cells to be empty. The first cell gets only its model, since
// dressing covers just the cells appended after it.
void csVantorix::CreateCells() {
    auto first = newCell(Vec3{0, m_tileBaseHeightRuin, 0}, enCellDir::North, enCellType::Run);
    m_cells.push_back(first);
    if (Pool* p = pool()) first->CellModel = ref(p->spawn(m_ITile, first->CellPosition, Quat::identity(), &object()));
    aimCameraAtFirstCell();
    CreateNewCellsIfNeeded(true);
}

// Appends and dresses cells ahead once the runner is near enough to the end, then removes those
// behind. ForceCreate skips both the distance test and the removal.
void csVantorix::CreateNewCellsIfNeeded(bool ForceCreate) {
    int p = indexOfCell(m_playerCell);
    int n = static_cast<int>(m_cells.size());
    if (n == 0) return;
    if (ForceCreate || (p >= n - m_maxCells && m_playerTimer > 0.5f)) {
        // Starting the count at n - 3 fills the chain to m_maxCells + 3: with a limit of 8 and 9
        // cells left, the counts 6 and 7 add two, making 11.
        CreateNextCell(m_cells.back(), n - 3);
        // Index loop: dressing a gap may retheme later cells but never adds or removes any.
        for (size_t i = static_cast<size_t>(n); i < m_cells.size(); ++i) dressCell(m_cells[i]);
    }
    int runner = indexOfCell(m_playerCell);
    if (ForceCreate || runner < 3) return;
    // Going backwards, an erase shifts only cells already looked at. The cell directly behind the
    // runner stays.
    for (int i = runner - 2; i >= 0; --i) {
        CellPtr cell = m_cells[static_cast<size_t>(i)];
        if (!cell->Visited || cell == m_playerCell) continue;
        removeCell(*cell);
        m_cells.erase(m_cells.begin() + i);
        retireCell(std::move(cell));
    }
}

// The order matters: CreateObstacle settles the cell's type and height before the model and
// pickups are made. A theme change reaches only later cells, which are still undressed because
// dressing follows the chain.
void csVantorix::dressCell(const CellPtr& cell) {
    CreateScenery(cell);
    CreateObstacle(cell);
    CreateCellModel(cell);
    CreateLandMine(cell);
    CreateCoins(cell);
    if (!Enemies.empty()) CreateEnemies(cell);
    if (BonusMoreSpeed || BonusSlowSpeedDown || BonusUndestructable) CreateBonus(cell);
}

// Adds one cell ahead of previous and calls itself until cellCount reaches m_maxCells. The new
// cell lies along the previous heading even when its own heading turns, so a corner is entered
// straight and left sideways.
bool csVantorix::CreateNextCell(const CellPtr& previous, int cellCount) {
    if (cellCount >= m_maxCells) return false;
    const CellHeading& along = headingOf(previous->CellDirection);
    Vec3 pos = previous->CellPosition + along.step * m_cellSpacing;
    pos.y = m_tileBaseHeightRuin;
    auto cell = newCell(pos, previous->CellDirection, enCellType::Run);
    // On a new track the count starts at -2, so the first five cells appended run straight.
    if (cellCount > 2 && world().random().value() > kTurnChance) {
        float d = m_lastTurnDir;
        // Flipping the sign makes the next turn bend the other way, so the track does not curl
        // back into itself.
        m_lastTurnDir = -d;
        cell->CellDirection = turnedHeading(previous->CellDirection, d);
    }
    // Linked both ways: the runner follows the link ahead, while the obstacle and corner checks
    // also look at the one behind.
    if (auto* ahead = previous->link(previous->CellDirection)) {
        *ahead = cell;
        *cell->link(along.back) = previous;
    }
    m_cells.push_back(cell);
    CreateNextCell(cell, cellCount + 1);
    return true;
}

// Picks at most one obstacle for a plain cell; kind stays -1 when its place or the draw rules one
// out.
void csVantorix::CreateObstacle(const CellPtr& cell) {
    if (cell->CellType != enCellType::Run) return;
    Random& rnd = world().random();
    auto sameHeading = [&](const CellPtr& a, const CellPtr& b) {
        return a && b && a->CellDirection == cell->CellDirection && b->CellDirection == cell->CellDirection;
    };
    // Only between two neighbours along the way of travel: never on a corner, the cell before
    // it or the last cell. Obstacles are likelier across east-west stretches.
    const enCellDir dir = cell->CellDirection;
    const CellHeading& h = headingOf(dir);
    int kind = -1;
    if (h.neighbour && sameHeading(cell->neighbour(dir), cell->neighbour(h.back)) &&
        rnd.value() > (crossways(dir) ? 0.1f : 0.5f))
        kind = rnd.range(0, 4);

    switch (kind) {
        case 0: {
            cell->CellType = enCellType::JumpGap;
            // About half the gaps also switch the track between stone and bridge. With a gap at
            // index 12 of 15, cells 13 and 14 swap theme and height; a second such gap at 13 would
            // swap 14 back.
            if (rnd.value() > 0.5f) {
                int at = indexOfCell(cell);
                for (size_t i = static_cast<size_t>(at) + 1; i < m_cells.size(); ++i) {
                    stCell& later = *m_cells[i];
                    bool toBridge = later.CellTheme == enCellTheme::Stone;
                    later.CellTheme = toBridge ? enCellTheme::Bridge : enCellTheme::Stone;
                    later.CellPosition.y = toBridge ? m_tileBaseHeightBridge : m_tileBaseHeightRuin;
                }
            }
            break;
        }
        case 1:
            cell->CellType = rnd.value() >= 0.5f ? enCellType::LedgeLeft : enCellType::LedgeRight;
            break;
        case 2:
            cell->CellType = enCellType::JumpObstacle;
            cell->CellPosition.y = m_tileBaseHeightRuin;
            break;
        case 3:
            cell->CellType = enCellType::DuckObstacle;
            cell->CellPosition.y = m_tileBaseHeightRuin;
            break;
        default: break;
    }
}

// For draws 4 and 5 the column or tree appears when a second draw exceeds p, so 0.2 gives it more
// often than 0.75.
Prefab csVantorix::sceneryTemplate(int draw, float p) {
    switch (draw) {
        case 0: return m_Rock1;
        case 1: return m_Rock2;
        case 2: return m_Rock3;
        case 3: return m_Rock4;
        case 4: return world().random().value() > p ? m_Column : m_Rock1;
        case 5: return world().random().value() > p ? m_Tree : m_Rock2;
        case 6: return m_Ruin1;
        default: return m_Ruin2;
    }
}

// About a quarter of the draws leave the side empty. The distance is in cell spacings: a spacing
// of 10 and a draw of 1.2 put the object 12 from the cell's centre.
void csVantorix::spawnScenerySide(const CellPtr& cell, Vec3 step, float p) {
    Random& rnd = world().random();
    if (rnd.value() <= 0.25f) return;
    Prefab chosen = sceneryTemplate(rnd.range(0, 8), p);
    if (!chosen) return;
    Vec3 pos = cell->CellPosition + step * (m_cellSpacing * rnd.range(minDistanceSceneryObjects, maxDistanceSceneryObjects));
    pos.y = heightSceneryObjects;
    Quat rot = Quat::euler(0, static_cast<float>(rnd.range(0, 3)) * 90.0f, 0);
    if (Pool* pl = pool())
        if (SceneObject* o = pl->spawn(chosen, pos, rot, &object())) cell->m_deco.push_back(ref(o));
}

void csVantorix::CreateScenery(const CellPtr& cell) {
    // The last cell has no link ahead yet, so the way on would look free and could be filled with
    // scenery.
    if (m_cells.empty() || cell == m_cells.back()) return;
    Random& rnd = world().random();
    const stCell& c = *cell;
    bool archDraw = rnd.value() > archQuantity;
    // The heading names the sides that must have no neighbour for an arch to stand.
    const unsigned mustBeFree = headingOf(c.CellDirection).archClear;
    bool freeSides = true;
    for (const ScenerySide& s : kScenerySides)
        if ((mustBeFree & sideBit(s.side)) && c.neighbour(s.side)) freeSides = false;
    if (archDraw && freeSides && m_Arch) {
        // On a bridge cell the arch still stands at the ruin height, not on the raised track.
        float y = c.CellTheme == enCellTheme::Bridge ? m_tileBaseHeightRuin : c.CellPosition.y;
        if (Pool* pl = pool())
            if (SceneObject* o = pl->spawn(m_Arch, {c.CellPosition.x, y, c.CellPosition.z},
                                           Quat::euler(0, crossways(c.CellDirection) ? 90.0f : 0.0f, 0)))
                cell->m_deco.push_back(ref(o));
    }
    for (const ScenerySide& s : kScenerySides)
        if (!c.neighbour(s.side)) spawnScenerySide(cell, headingOf(s.side).step, s.p);
}

// A straight cell is linked only ahead and behind; a corner is entered from the side of its new
// heading, which shows as a left or right neighbour.
bool csVantorix::isCornerCell(const CellPtr& cell) const {
    if (!cell) return false;
    const CellHeading& h = headingOf(cell->CellDirection);
    return h.travelled && (cell->neighbour(h.left) || cell->neighbour(h.right));
}

void csVantorix::despawnAll(std::vector<Ref<SceneObject>>& list) {
    Pool* p = pool();
    for (auto& o : list)
        if (p && o) p->despawn(o.get());
    list.clear();
}

void csVantorix::resetAndDespawnEnemy(SceneObject* enemy) {
    if (!enemy) return;
    resetBodies(enemy);
    // Must follow resetBodies, which lifts all constraints.
    if (auto* body = enemy->getComponent<Rigidbody>()) body->setConstraints(RigidbodyConstraints::FreezePositionY);
    if (Pool* p = pool()) p->despawn(enemy);
}

// Returns the cell's contents to the pool but leaves the cell in the chain; taking it out is up to
// the caller. Enemies go separately because their bodies must be brought to rest first.
void csVantorix::removeCell(stCell& cell) {
    despawnAll(cell.m_deco);
    despawnAll(cell.m_coins);
    despawnAll(cell.m_mines);
    despawnAll(cell.m_bonus);
    for (auto& e : cell.m_enemies) resetAndDespawnEnemy(e.get());
    cell.m_enemies.clear();
    if (Pool* p = pool(); p && cell.CellModel) p->despawn(cell.CellModel.get());
    cell.CellModel.reset();
}

// Empties all cells before any is unlinked. The second loop moves the pointers out, leaving nulls
// that clear then drops.
void csVantorix::DestroyAllCells() {
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it) removeCell(**it);
    for (CellPtr& cell : m_cells) retireCell(std::move(cell));
    m_cells.clear();
}

}  // namespace vx
