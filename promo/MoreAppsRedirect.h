#pragma once
// The "more apps" link of the quit menu and of the social-network dialog: the maker's store page
// through the redirect protocol, with the fields both send. `item` names the click in the run
// summary.
#include <string>

#include "engine/task/Task.h"

namespace vx {

class World;

Task moreAppsRedirect(World& world, std::string url, std::string item);

}  // namespace vx
