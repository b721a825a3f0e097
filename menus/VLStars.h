#pragma once
// The five stars of the rating dialogs: a click colours the stars up to the chosen one, stores
// the number under "vlstars", and shows the rate button for five stars, the OK button for fewer.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class SceneObject;
class UiImage;

class VLStars : public Component {
public:
    std::array<Ref<UiImage>, 5> starImages;
    Ref<SceneObject> buttonRate, buttonOK;

    // star: 0 (one star) to 4 (five stars).
    void click(int star);
};

}  // namespace vx
