#pragma once
// Portrait or landscape as the framework's pages see the screen: the reported orientation, and
// under auto-rotation (the desktop) or before it is known, the screen's shape.
#include "engine/platform/Platform.h"

namespace vx::house {

// Landscape: landscape-left or -right, or auto-rotation/unknown with the width above the height.
bool landscapeState(const Platform& platform);
// Portrait: portrait or upside down, or auto-rotation/unknown with the width below the height.
// (A square screen under auto-rotation is neither.)
bool portraitState(const Platform& platform);
// The orientation the screen shows: under auto-rotation or unknown, portrait or landscape-left
// by its shape.
ScreenOrientation seenOrientation(const Platform& platform);

}  // namespace vx::house
