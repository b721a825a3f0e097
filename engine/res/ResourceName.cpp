/*
 * Checks a resource name one component at a time, stopping at the first bad one.
 */
#include "engine/res/ResourceName.h"

namespace vx {

bool isValidResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The end position counts too: "a/" leaves start at 2, its size, and the empty last part is
    // refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace vx
