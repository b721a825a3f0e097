/*
 * Applies the preset list to the stored settings, with kDoneKey guarding against a second pass.
 * start() decides whether to write, and apply() writes one preset according to its type.
 */
#include "shell/undergroundSettings.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "shell/About.h"

namespace vx {

void undergroundSettings::start() {
    Prefs& prefs = world().prefs();
    // Clearing the mark before the checks lets the presets be applied again on this start.
    if (VorlaneUndergroundValueResetForTest) prefs.setInt(kDoneKey, 0);
    const bool underground = world().platform().applicationIdentifier.find(".underground.") != std::string::npos;
    if (!underground && !emulateUnderground) return;
    if (prefs.getInt(kDoneKey, 0) > 0) return;
    for (const SettingPreset& preset : presetSettings) apply(preset);
    // Without this mark, addValue presets would grow at each start: stored 10 with preset 5 gives
    // 15, then 20.
    prefs.setInt(kDoneKey, 1);
}

void undergroundSettings::apply(const SettingPreset& p) {
    Prefs& prefs = world().prefs();
    switch (p.usedValue) {
    case ValueType::String: {
        // The preset goes in front of the stored text: "a" added to "b" gives "ab".
        prefs.setString(p.name, p.stringValue + (p.addValue ? prefs.getString(p.name, "") : std::string()));
        if (debugOn) world().log().log("Underground Settings (String): " + prefs.getString(p.name, ""));
        break;
    }
    case ValueType::Float: {
        prefs.setFloat(p.name, (p.addValue ? prefs.getFloat(p.name, 0) : 0.0f) + p.floatValue);
        if (debugOn) world().log().log("Underground Settings (Float): " + shortestText(prefs.getFloat(p.name, 0)));
        break;
    }
    case ValueType::Integer: {
        prefs.setInt(p.name, (p.addValue ? prefs.getInt(p.name, 0) : 0) + p.intValue);
        if (debugOn) world().log().log("Underground Settings (Int):" + std::to_string(prefs.getInt(p.name, 0)));
        break;
    }
    }
}

}  // namespace vx
