#pragma once
// A picture (or, without a texture, a flat colour rectangle). A Filled image shows only
// fillAmount of itself: the rectangle and the texture's uv part shrink together from the
// fill origin; a Radial360 fill shows the sector that starts at the top and turns clockwise,
// drawn as halves of the picture turned about its centre, so it suits round pictures (rings,
// discs) that look the same when turned.
#include "engine/gfx/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace vx {

enum class UiImageType { Simple, Filled };
enum class UiFillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left or Right; Vertical: Bottom or Top.
enum class UiFillOrigin { Left, Right, Bottom, Top };

class UiImage : public UiGraphic {
public:
    TexturePtr texture;
    UiImageType type = UiImageType::Simple;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    UiFillOrigin fillOrigin = UiFillOrigin::Left;
    float fillAmount = 1;        // [0, 1]
    bool preserveAspect = false; // fit the texture inside the rectangle

    void draw(UiDrawContext& context) override;

    // The shown part of rect and of the texture: uv holds the whole uv part on entry (v
    // upwards, as textures store rows) and the shown part on return.
    static void filledPart(Rect rect, UiFillMethod method, UiFillOrigin origin, float amount, Rect& outRect,
                           Rect& uv);

private:
    void drawRadial(UiDrawContext& context, Rect rect, Rect uv) const;
};

}  // namespace vx
