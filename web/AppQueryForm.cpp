/*
 * Walks the query once from left to right and adds fields in the order found; text is taken as it
 * stands, without percent decoding, and a repeated name gives repeated fields.
 */
#include "web/AppQueryForm.h"

#include <string>

namespace VorlaneWeb {

vx::Form appQueryForm(std::string_view appQuery, std::string_view skipName) {
    vx::Form form;
    size_t start = 0;
    // The "<=" lets start equal the size, as after a trailing "&"; the piece is then empty and is
    // skipped.
    while (start <= appQuery.size()) {
        const size_t amp = appQuery.find('&', start);
        const std::string_view piece = appQuery.substr(start, amp == std::string_view::npos ? amp : amp - start);
        const size_t eq = piece.find('=');
        if (eq != std::string_view::npos && eq > 0) {
            const std::string_view name = piece.substr(0, eq);
            const std::string_view rest = piece.substr(eq + 1);
            const std::string_view value = rest.substr(0, rest.find('='));
            if (skipName.empty() || name != skipName) form.emplace_back(std::string(name), std::string(value));
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return form;
}

}  // namespace VorlaneWeb
