#include "engine/ui/UiImage.h"

#include "engine/gui/Gui.h"

namespace vx {

namespace {

// The part of a unit square kept by the fill, y downwards like the rectangle.
Rect keptPart(UiFillMethod method, UiFillOrigin origin, float amount) {
    if (method == UiFillMethod::Horizontal)
        return origin == UiFillOrigin::Right ? Rect{1 - amount, 0, amount, 1} : Rect{0, 0, amount, 1};
    return origin == UiFillOrigin::Top ? Rect{0, 0, 1, amount} : Rect{0, 1 - amount, 1, amount};
}

}  // namespace

void UiImage::filledPart(Rect rect, UiFillMethod method, UiFillOrigin origin, float amount, Rect& outRect,
                         Rect& uv) {
    Rect k = keptPart(method, origin, clamp01(amount));
    outRect = {rect.x + k.x * rect.width, rect.y + k.y * rect.height, k.width * rect.width, k.height * rect.height};
    // uv runs upwards: the top of the rectangle is the top of the uv part.
    float vBottom = 1 - (k.y + k.height);
    uv = {uv.x + k.x * uv.width, uv.y + vBottom * uv.height, k.width * uv.width, k.height * uv.height};
}

void UiImage::draw(UiDrawContext& context) {
    Rect rect = context.rect;
    Rect uv{0, 0, 1, 1};
    if (preserveAspect && texture && texture->height() > 0) {
        float aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
        Gui::fitTexture(context.rect, aspect, ScaleMode::ScaleToFit, rect, uv);
    }
    if (type == UiImageType::Filled) {
        if (fillAmount <= 0) return;
        filledPart(rect, fillMethod, fillOrigin, fillAmount, rect, uv);
    }
    GuiCommand& c = push(context, GuiCommandKind::Texture, rect, "uiimage");
    c.texture = texture;
    c.uv = uv;
}

}  // namespace vx
