#pragma once
// The track tiles. A tile's pivot is the centre of its cell at the cell's ground height; the
// walking surface lies kSurfaceY above it (so at the runner's base height for the game's
// ground heights), the tile is kCellLength long and kTrackWidth wide. At 0° a straight tile
// runs south-north, a corner joins the west side to the north side, a ledge keeps its west
// (left) half, and the bridge-to-stone tile is stone in the south and bridge in the north.
#include "assets/models/ModelKit.h"
#include "engine/core/Prefab.h"

namespace vx::models {

inline constexpr float kCellLength = 6;    // the game's cell spacing
inline constexpr float kTrackWidth = 1.6f;
inline constexpr float kSurfaceY = 0.8f;   // ground height -0.1 + 0.8 = base height 0.7
inline constexpr float kGapHalf = 1.2f;    // a gap spans 0.3..0.7 of the cell

enum class TileLook { Stone, Bridge };

Prefab makeStraightTile(const ModelKit& kit, TileLook look);
Prefab makeCornerTile(const ModelKit& kit, TileLook look);
Prefab makeBrokenTile(const ModelKit& kit, TileLook look);      // with the break-animation child
Prefab makeHalfBrokenTile(const ModelKit& kit, TileLook look);  // the ledge
Prefab makeJumpObstacleTile(const ModelKit& kit, TileLook look);
Prefab makeDuckObstacleTile(const ModelKit& kit, TileLook look);
Prefab makeBridgeToStoneTile(const ModelKit& kit);
// The template whose name tells the game which child of a gap tile is its break animation.
Prefab makeBreakAnimationMarker();

}  // namespace vx::models
