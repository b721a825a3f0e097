#pragma once
// Scenery beside the track: rocks, a column, a tree, two ruins, all on small floating islands
// whose top lies near the pivot, and the arch that spans the track (pivot at the cell's
// ground height, pillars beside the track at 0°).
#include "assets/models/ModelKit.h"
#include "engine/core/Prefab.h"

namespace vx::models {

Prefab makeRock(const ModelKit& kit, int variant);  // variant 1..4
Prefab makeColumn(const ModelKit& kit);
Prefab makeTree(const ModelKit& kit);
Prefab makeRuin(const ModelKit& kit, int variant);  // variant 1..2
Prefab makeArch(const ModelKit& kit);

}  // namespace vx::models
