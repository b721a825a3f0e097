#pragma once
// A texture drawn over the element's rectangle with a chosen uv part and a tint (color).
#include "engine/gfx/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace vx {

class UiRawImage : public UiGraphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};  // v upwards, as textures store rows

    void draw(UiDrawContext& context) override;
};

}  // namespace vx
