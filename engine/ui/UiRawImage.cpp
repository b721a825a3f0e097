/*
 * Emits a single textured command, keeping push()'s defaults for everything but texture and uv.
 */
#include "engine/ui/UiRawImage.h"

namespace vx {

void UiRawImage::draw(UiDrawContext& context) {
    GuiCommand& c = push(context, GuiCommandKind::Texture, context.rect, "uirawimage");
    c.texture = texture;
    c.uv = uvRect;
}

}  // namespace vx
