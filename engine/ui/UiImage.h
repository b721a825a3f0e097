#pragma once
// A picture (or, without a texture, a flat colour rectangle). A Filled image shows only
// fillAmount of itself: the rectangle and the texture's uv part shrink together from the
// fill origin.
#include "engine/gfx/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace vx {

enum class UiImageType { Simple, Filled };
enum class UiFillMethod { Horizontal, Vertical };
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
};

}  // namespace vx
