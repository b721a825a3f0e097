#pragma once
// One year of the age gate's list. A tap remembers the year, marks this cell (blue with a
// white label, the others white with black labels) and shows the play button.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {
class UiImage;
class UiText;
}  // namespace vx

namespace VorlaneAge {

class CellYear : public vx::Component {
public:
    static constexpr const char* kSelectionKey = "VLmyAgeSelection";

    int32_t year = 0;
    vx::Ref<vx::UiText> text;
    vx::Ref<vx::UiImage> image;

    void awake() override;
    void OnClick();
};

}  // namespace VorlaneAge
