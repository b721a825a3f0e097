#pragma once
// The age gate's year list: one cell per year from the current year down to 1901, newest
// first, in a scroll view; the gate quits the app on Back (there is no way past it without an
// answer). Holds what the cells and the play button share.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace vx {
class RectTransform;
class SceneObject;
class UiScrollbar;
class World;
}  // namespace vx

namespace VorlaneAge {

class CellYear;

class AgeModule : public vx::Component {
public:
    static constexpr int kOldestYear = 1901;

    // The current age gate of the app run (class-wide), or null.
    static AgeModule* Instance(vx::World& world);

    std::string ageKey = "VLAVerification";
    vx::Ref<vx::RectTransform> content;
    vx::Prefab cellYearTemplate;
    vx::Ref<vx::SceneObject> playButton;
    std::vector<vx::Ref<CellYear>> cells;
    vx::Ref<vx::UiScrollbar> scrollBarObject;
    vx::Ref<vx::SceneObject> lastCell;
    int32_t _currentYear = 0;

    void awake() override;
    void start() override;
    void update() override;
};

}  // namespace VorlaneAge
