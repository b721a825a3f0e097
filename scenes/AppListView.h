#pragma once
// The maker's other apps as a grid of buttons, from the app list and icons that the
// pre-download keeps in GlobalVariables; it fills in as the icons arrive. Each button shows
// the app's icon (named after its package) and opens its store page (appListLoadGame).
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class SceneObject;
class UiText;

namespace scenes {

class AppListView : public Component {
public:
    Ref<SceneObject> grid;
    Ref<UiText> emptyNote;  // shown while there is nothing to list

    void update() override;

private:
    void rebuild();
    size_t shown_ = static_cast<size_t>(-1);
};

}  // namespace scenes
}  // namespace vx
