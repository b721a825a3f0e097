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

// A clip that is the given half of the picture, within the element's own clip.
bool clipTo(const Rect& half, const Rect& clip, Rect& out) {
    out = clip == Rect{} ? half : intersect(clip, half);
    return out.width > 0 && out.height > 0;
}

}  // namespace

void UiImage::drawRadial(UiDrawContext& context, Rect rect, Rect uv) const {
    // Up to half a turn: the left half, turned clockwise by the fill's angle, seen through the
    // right half. Beyond: the right half as it is, and turned by the rest, seen through the left.
    const Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const Rect leftHalf{rect.x, rect.y, rect.width * 0.5f, rect.height};
    const Rect rightHalf{centre.x, rect.y, rect.width * 0.5f, rect.height};
    const Rect leftUv{uv.x, uv.y, uv.width * 0.5f, uv.height};
    const Rect rightUv{uv.x + uv.width * 0.5f, uv.y, uv.width * 0.5f, uv.height};
    const float degrees = 360 * clamp01(fillAmount);
    auto half = [&](Rect where, Rect part, float turn, const Rect& seenThrough) {
        Rect clip;
        if (!clipTo(seenThrough, context.clip, clip)) return;
        GuiCommand& c = push(context, GuiCommandKind::Texture, where, "uiimage");
        c.texture = texture;
        c.uv = part;
        c.matrix = Affine2::rotateAround(turn, centre);
        c.clip = clip;
    };
    if (degrees <= 180) {
        half(leftHalf, leftUv, degrees, rightHalf);
        return;
    }
    half(rightHalf, rightUv, 0, rightHalf);
    half(rightHalf, rightUv, degrees - 180, leftHalf);
}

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
        if (fillMethod == UiFillMethod::Radial360 && fillAmount < 1) return drawRadial(context, rect, uv);
        if (fillMethod != UiFillMethod::Radial360) filledPart(rect, fillMethod, fillOrigin, fillAmount, rect, uv);
    }
    GuiCommand& c = push(context, GuiCommandKind::Texture, rect, "uiimage");
    c.texture = texture;
    c.uv = uv;
}

}  // namespace vx
