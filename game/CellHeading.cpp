/*
 * Holds the per-heading rules as one constant table, which headingOf() indexes directly by the
 * heading's enum value.
 */
#include "game/CellHeading.h"

namespace vx {

namespace {

using Dir = csVantorix::enCellDir;
using Cell = csVantorix::stCell;

// The rows must stay in the numeric order of enCellDir, or a heading silently gets another's
// rules. Turns must also agree between rows: left of North is West, and right of West is North
// again.
constexpr CellHeading kHeadings[] = {
    // North
    {{0, 0, 1}, 0, Dir::West, Dir::East, Dir::South, &Cell::NeighbourN, {1, 0, 0}, true, {-0.085f, 0, -0.6f},
     sideBit(Dir::East) | sideBit(Dir::West), {35, 0, 0}, {0, 1, 0}, 1, {0, 0, -1}},
    // East
    {{1, 0, 0}, 90, Dir::North, Dir::South, Dir::West, &Cell::NeighbourE, {0, 0, 1}, true, {-0.6f, 0, 0.085f},
     sideBit(Dir::South), {0, 45, 0}, {1, 0, 0}, -1, {-1, 0, 0}},
    // West
    {{-1, 0, 0}, 270, Dir::South, Dir::North, Dir::East, &Cell::NeighbourW, {0, 0, 1}, true, {0.6f, 0, 0.085f},
     sideBit(Dir::North) | sideBit(Dir::South), {0, 25, 0}, {-1, 0, 0}, 0, {}},
    // South
    {{0, 0, -1}, 180, Dir::East, Dir::West, Dir::North, &Cell::NeighbourS, {1, 0, 0}, false, {}, 0, {}, {}, 0, {}},
    // NorthSouth, EastWest: never made by the generator
    {{}, 0, Dir::NorthSouth, Dir::NorthSouth, Dir::NorthSouth, nullptr, {1, 0, 0}, false, {}, 0, {}, {}, 0, {}},
    {{}, 0, Dir::EastWest, Dir::EastWest, Dir::EastWest, nullptr, {0, 0, 1}, false, {}, 0, {}, {}, 0, {}},
};

}  // namespace

// There is no range check, so dir must be one of the enumerators that has a row.
const CellHeading& headingOf(Dir dir) { return kHeadings[static_cast<int>(dir)]; }

}  // namespace vx
