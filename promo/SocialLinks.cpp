/*
 * Fetches the app run's one set of page links from runState.
 */
#include "promo/SocialLinks.h"

#include "shell/RunState.h"

namespace vx {

SocialLinks& SocialLinks::of(World& world) { return runState<SocialLinks>(world); }

}  // namespace vx
