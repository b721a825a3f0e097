#pragma once
// Writes a list of preset stored settings once, at first start, in builds whose bundle
// identifier contains ".underground." (or when emulateUnderground is set). The stored
// kDoneKey = 1 marks the presets as written, so later starts change nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace vx {

class undergroundSettings : public Component {
public:
    static constexpr std::string_view kDoneKey = "VorlaneUndergroundValuesSetted";

    enum class ValueType { Float = 0, Integer = 1, String = 2 };
    struct SettingPreset {
        std::string name;  // the stored-settings key
        ValueType usedValue = ValueType::Float;
        int32_t intValue = 0;
        std::string stringValue;
        float floatValue = 0;
        bool addValue = false;  // combine with the value already stored
    };

    std::vector<SettingPreset> presetSettings;
    bool debugOn = false;
    bool emulateUnderground = false;
    bool VorlaneUndergroundValueResetForTest = false;

    void start() override;

private:
    void apply(const SettingPreset& preset);
};

}  // namespace vx
