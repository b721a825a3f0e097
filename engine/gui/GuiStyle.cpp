/*
 * Finds a skin's style by exact name, returning a pointer into the skin.
 */
#include "engine/gui/GuiStyle.h"

namespace vx {

GuiStyle* GuiSkin::find(std::string_view name) {
    for (GuiStyle* s : {&label, &box, &button, &textArea})
        if (s->name == name) return s;
    return nullptr;
}

}  // namespace vx
