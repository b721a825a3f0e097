#pragma once
// Where the app keeps its persistent data: the --data-dir folder when given, otherwise
// "vantorix" under $XDG_DATA_HOME, which defaults to ~/.local/share.
#include <filesystem>
#include <string>

#include "engine/platform/Environment.h"

namespace vx {

std::filesystem::path resolveDataDirectory(const std::string& overrideDir, const EnvLookup& env);

}  // namespace vx
