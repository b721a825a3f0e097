#include "engine/gfx/GuiDisplayList.h"

#include <algorithm>

namespace vx {

void GuiDisplayList::sortedForDrawing(std::vector<const GuiCommand*>& out) const {
    out.clear();
    for (const GuiCommand& c : *this) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(),
                     [](const GuiCommand* a, const GuiCommand* b) { return a->depth > b->depth; });
}

}  // namespace vx
