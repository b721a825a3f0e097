/*
 * Lays a fully transparent GUI button over the element's rectangle each time the GUI runs.
 */
#include "scenes/GuiTapShield.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/ui/RectTransform.h"

namespace vx::scenes {

void GuiTapShield::onGui() {
    const auto* rect = object().getComponent<RectTransform>();
    if (!rect) return;
    Gui& gui = world().gui();
    gui.depth = depth;
    gui.color = {1, 1, 1, 0};
    // Clipping to the visible part keeps hidden areas from taking taps.
    gui.button(intersect(rect->screenRect(), rect->screenClip()), "");
}

}  // namespace vx::scenes
