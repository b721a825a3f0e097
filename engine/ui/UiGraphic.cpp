/*
 * Fills in a complete draw command for the derived graphics, which then overwrite on the returned
 * reference only what differs, such as texture and uv.
 */
#include "engine/ui/UiGraphic.h"

namespace vx {

GuiCommand& UiGraphic::push(UiDrawContext& context, GuiCommandKind kind, Rect rect, const char* source) const {
    GuiCommand& c = context.list.push();
    c.kind = kind;
    c.depth = 0;
    c.rect = rect;
    c.matrix = {};
    c.clip = context.clip;
    c.color = color * stateTint;
    c.texture.reset();
    c.uv = {0, 0, 1, 1};
    c.text.clear();
    c.fontSize = 14;
    c.alignment = TextAnchor::UpperLeft;
    c.wordWrap = false;
    c.alphaBlend = true;
    c.source = source;
    return c;
}

}  // namespace vx
