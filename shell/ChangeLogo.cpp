/*
 * Counts ShowtimePreLogo down and, from zero on, sets both logos at every update.
 */
#include "shell/ChangeLogo.h"

#include "engine/core/World.h"

namespace vx {

void ChangeLogo::update() {
    ShowtimePreLogo -= world().time().deltaTime();
    if (ShowtimePreLogo > 0) return;
    if (PreLogo) PreLogo->setActive(false);
    if (PostLogo) PostLogo->setActive(true);
}

}  // namespace vx
