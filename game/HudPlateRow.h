#pragma once
// Lays a row of HUD plates across the top of their canvas on every screen shape: equal widths
// of at most maxWidth canvas units, the first plate at the left margin, the last at the right
// one and the others spread evenly between, so that they never overlap however narrow the
// screen. The plates' children stretch with them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class RectTransform;

class HudPlateRow : public Component {
public:
    std::vector<Ref<RectTransform>> plates;  // pinned at their canvas's top-left corner
    float margin = 24;                      // canvas units at both ends and at least between
    float maxWidth = 520;

    void lateUpdate() override;
};

}  // namespace vx
