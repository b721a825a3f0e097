#pragma once
// Destroys its object when the object receives "FadeCompleted" (from MaterialFade).
#include "engine/core/Component.h"

namespace vx {

class DestroyOnFadeCompletion : public Component {
public:
    DestroyOnFadeCompletion() {
        answer("FadeCompleted", [this] { world().destroy(&object()); });
    }
};

}  // namespace vx
