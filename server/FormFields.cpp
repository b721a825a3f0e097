/*
 * Turns a urlencoded request body into ordered name and value pairs and looks values up by name.
 * Splitting comes before decoding, so an encoded "&" or "=" stays part of the text it was sent in.
 * Nothing here rejects input: malformed escapes and odd pieces still yield fields.
 */
#include "server/FormFields.h"

#include <algorithm>

namespace vx::server {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Text between escapes is copied in runs; only "%" and "+" are looked at one by one. The scan
// is a plain loop: `find_first_of` would search the two specials once per byte of the text.
std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    const auto special = [plusIsSpace](char c) { return c == '%' || (plusIsSpace && c == '+'); };
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!special(text[at])) continue;
        out.append(text, run, at - run);
        if (text[at] == '+') {
            // Reached only with plusIsSpace set; otherwise a "+" is no special and stays in its
            // run.
            out += ' ';
        } else if (at + 2 < text.size() && hexDigit(text[at + 1]) >= 0 && hexDigit(text[at + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[at + 1]) * 16 + hexDigit(text[at + 2]));
            at += 2;
        } else {
            // Only the "%" is consumed, so the next character is scanned afresh: "%%41" gives
            // "%A".
            out += '%';
        }
        run = at + 1;
    }
    out.append(text, run, text.size() - run);
    return out;
}

FormFields parseForm(std::string_view body) {
    FormFields fields;
    // One more than the separators is an upper bound: "a=1&&b" reserves three places and fills
    // two.
    fields.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '&')) + 1);
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view piece = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            fields.emplace_back(percentDecode(piece, true), std::string{});
        } else {
            // The first "=" divides the piece, so "a=b=c" is name "a" with value "b=c".
            fields.emplace_back(percentDecode(piece.substr(0, eq), true), percentDecode(piece.substr(eq + 1), true));
        }
    }
    return fields;
}

// A field sent empty returns an empty string, an absent one nullopt. The comparison is exact,
// including case.
std::optional<std::string> fieldValue(const FormFields& fields, std::string_view name) {
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name) return value;
    }
    return std::nullopt;
}

}  // namespace vx::server
