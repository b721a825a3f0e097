#pragma once
// On the exit button of an app-list scene: the Back key (Escape) presses the button.
#include "engine/core/Component.h"

namespace vx {

class appListExit : public Component {
public:
    void update() override;
};

}  // namespace vx
