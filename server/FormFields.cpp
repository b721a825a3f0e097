#include "server/FormFields.h"

namespace vx::server {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Text between escapes is copied in runs; only "%" and "+" are looked at one by one.
std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    const std::string_view special = plusIsSpace ? std::string_view("%+") : std::string_view("%");
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = text.find_first_of(special, i);
        if (at == std::string_view::npos) {
            out.append(text, i, text.size() - i);
            break;
        }
        out.append(text, i, at - i);
        if (text[at] == '+') {
            out += ' ';
            i = at + 1;
        } else if (at + 2 < text.size() && hexDigit(text[at + 1]) >= 0 && hexDigit(text[at + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[at + 1]) * 16 + hexDigit(text[at + 2]));
            i = at + 3;
        } else {
            out += '%';
            i = at + 1;
        }
    }
    return out;
}

FormFields parseForm(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view piece = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            fields.emplace_back(percentDecode(piece, true), std::string{});
        } else {
            fields.emplace_back(percentDecode(piece.substr(0, eq), true), percentDecode(piece.substr(eq + 1), true));
        }
    }
    return fields;
}

std::optional<std::string> fieldValue(const FormFields& fields, std::string_view name) {
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name) return value;
    }
    return std::nullopt;
}

}  // namespace vx::server
