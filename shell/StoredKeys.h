#pragma once
// The stored-settings keys the framework owns, and their final values for the run summary
// ("stored"). A component that adds a stored key adds its name to the list in StoredKeys.cpp.
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vx {

class Prefs;

const std::vector<std::string_view>& frameworkStoredKeys();

// {key: value} for every framework key the store holds; absent keys are left out.
nlohmann::json storedKeysSummary(const Prefs& prefs);

}  // namespace vx
