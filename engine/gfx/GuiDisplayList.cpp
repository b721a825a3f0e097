/*
 * Copies commands between lists while keeping the text room evenly grown, and sorts pointers to a
 * pass's commands for drawing.
 */
#include "engine/gfx/GuiDisplayList.h"

#include <algorithm>

namespace vx {

GuiCommand& GuiDisplayList::pushCopy(const GuiCommand& other) {
    if (other.text.size() > textRoom_) growTextRoom(other.text.size());
    GuiCommand& c = push();
    // The assignment below also copies the other list's order, so this list's own is saved and put
    // back.
    const uint32_t order = c.order;
    c = other;
    c.order = order;
    return c;
}

void GuiDisplayList::growTextRoom(size_t length) {
    textRoom_ = std::max(textRoom_, length);
    for (GuiCommand& c : commands_) c.text.reserve(textRoom_);
}

void GuiDisplayList::sortedForDrawing(std::vector<const GuiCommand*>& out) const {
    out.clear();
    for (const GuiCommand& c : *this) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(),
                     [](const GuiCommand* a, const GuiCommand* b) { return a->depth > b->depth; });
}

}  // namespace vx
