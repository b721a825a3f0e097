#pragma once
// What the track, the runner and the pickups know about a heading, one row per heading: how
// a cell steps, faces, turns and links, and how deaths and hits push along it. Every rule
// that differs by heading reads its column here instead of switching over the heading.
#include <memory>

#include "engine/math/Math.h"
#include "game/csVantorix.h"

namespace vx {

struct CellHeading {
    using Dir = csVantorix::enCellDir;
    using Link = std::weak_ptr<csVantorix::stCell> csVantorix::stCell::*;

    Vec3 step;        // one cell further along the heading (z north, x east)
    float yaw;        // degrees about the vertical; 90 faces east
    Dir left, right;  // the heading after a turn to that side
    Dir back;         // the opposite heading: the side a cell links back to the one before
    Link neighbour;   // the cell's link on this side (null for the two unused headings)
    Vec3 across;      // the axis of sideways offsets: x on north-south cells, z on east-west
    // False for South (and the unused headings): the zigzag never runs south, and its rules
    // give that heading no push, no facing, no mine rotation and no corner.
    bool travelled;
    Vec3 signOffset;   // a mine's warning sign from the sign's base, in cell spacings
    unsigned archClear;  // the sides (bits of sideBit) that must have no neighbour for an arch
    // The spin an enemy hit while sliding gets: slideTorque + slideTorquePerUpForce × enemyUpForce.
    Vec3 slideTorque, slideTorquePerUpForce;
    // The coin lane on a right ledge (a left ledge takes the other side); 0 leaves the lane drawn.
    int ledgeLane;
    Vec3 arcLead;  // where a coin arc over a jump starts, from the row's place, in fifths of a cell
};

// East-west cells: their models turn 90°, their sideways offsets lie on z.
constexpr bool crossways(csVantorix::enCellDir dir) {
    return dir == csVantorix::enCellDir::East || dir == csVantorix::enCellDir::West;
}

constexpr unsigned sideBit(csVantorix::enCellDir side) { return 1u << static_cast<unsigned>(side); }

// The row of a heading; the two headings the generator never uses get an inert row.
const CellHeading& headingOf(csVantorix::enCellDir dir);

}  // namespace vx
