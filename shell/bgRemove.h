#pragma once
// Hides its object at creation unless the app belongs to the sister brand (its bundle
// identifier contains kSisterBrand).
#include <string_view>

#include "engine/core/Component.h"

namespace vx {

class bgRemove : public Component {
public:
    static constexpr std::string_view kSisterBrand = "com.brightmoor";

    void awake() override;
};

}  // namespace vx
