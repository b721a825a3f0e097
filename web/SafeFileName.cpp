/*
 * Reduces a name to one path segment: "a/b\c.png" gives "c.png".
 */
#include "web/SafeFileName.h"

#include <algorithm>

namespace VorlaneWeb {

std::string safeFileName(std::string_view name) {
    const size_t cut = name.find_last_of("/\\");
    std::string segment(cut == std::string_view::npos ? name : name.substr(cut + 1));
    std::erase(segment, '\0');
    // Checked after the erase, so two dots with a NUL between them are refused too.
    if (segment == "." || segment == "..") return {};
    return segment;
}

}  // namespace VorlaneWeb
