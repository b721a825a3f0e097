/*
 * Lists the framework's stored keys and copies those present in the store into a JSON object.
 */
#include "shell/StoredKeys.h"

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"

namespace vx {

const std::vector<std::string_view>& frameworkStoredKeys() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const std::vector<std::string_view> keys = {
        "HomeButtonPressedInGame",
        "VorlaneUndergroundValuesSetted",
    };
    return keys;
}

nlohmann::json storedKeysSummary(const Prefs& prefs) {
    nlohmann::json out = nlohmann::json::object();
    for (std::string_view key : frameworkStoredKeys()) {
        std::optional<PrefsValue> value = prefs.value(key);
        if (!value) continue;
        // Each value is assigned in the type it was stored with.
        std::visit([&](const auto& v) { out[std::string(key)] = v; }, *value);
    }
    return out;
}

}  // namespace vx
