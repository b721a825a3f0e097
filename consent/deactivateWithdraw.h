#pragma once
// Keeps the settings screen's withdraw control only for users known to be 16 or older.
#include "engine/core/Component.h"

namespace vx {

class deactivateWithdraw : public Component {
public:
    void start() override;
};

}  // namespace vx
