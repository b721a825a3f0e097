#pragma once
// The framework's objects in the game's menus: the app icon and the shop icon of the maker's
// other apps (with the pre-downloads that fill their lists once per app run), the social
// icon and its dialog, the quit menu on the Back key with its resume picture, the rating prompt,
// and the rate-it-now button and dialog. The icons show while the game shows its menus (title,
// tutorial, end panel) and rest while a run is on.
#include "engine/scene/SceneBuild.h"

namespace vx {
class World;
class csVantorix;
}  // namespace vx

namespace vx::scenes {

struct MenuOptions {
    int quitScene = 0;      // what the quit menu loads when the player leaves
    int appListScene = -1;  // the "more games" list; -1: no such button
};

// In three steps (the icons and dialogs, the rating prompt, the buttons), so that a scene
// built in steps spreads them.
SceneBuild buildMenuObjects(World& world, csVantorix& game, MenuOptions options);

}  // namespace vx::scenes
