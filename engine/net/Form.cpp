/*
 * Builds the request body in one string, escaping names and values byte by byte.
 */
#include "engine/net/Form.h"

namespace vx {
namespace {

bool keptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
           c == '.' || c == '_';
}

void appendEscaped(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Unsigned, because a negative char would give a negative index into kHex.
    for (unsigned char c : text) {
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: "&" is 0x26 and becomes "%26".
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

}  // namespace

std::string encodeForm(const Form& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        // Even an empty first field leaves "=", so later ones still get their "&".
        if (!body.empty()) body += '&';
        appendEscaped(body, name);
        body += '=';
        appendEscaped(body, value);
    }
    return body;
}

}  // namespace vx
