#include "server/FieldsJson.h"

#include "server/Utf8.h"

#include <nlohmann/json.hpp>

namespace vx::server {
namespace {

bool needsCare(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
}

// Runs of plain ASCII are copied whole; only quotes, backslashes, control bytes and non-ASCII
// bytes are looked at one by one.
void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsCare(c)) {
            ++i;
            continue;
        }
        out.append(text, run, i - run);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
            ++i;
        } else if (const std::size_t length = utf8SequenceLength(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
        run = i;
    }
    out.append(text, run, text.size() - run);
    out += '"';
}

}  // namespace

std::string fieldsToJson(const FormFields& fields) {
    std::size_t size = 2;
    for (const auto& [name, value] : fields) size += name.size() + value.size() + 8;
    std::string out;
    out.reserve(size);
    out += '[';
    for (const auto& [name, value] : fields) {
        if (out.size() > 1) out += ',';
        out += '[';
        appendString(out, name);
        out += ',';
        appendString(out, value);
        out += ']';
    }
    out += ']';
    return out;
}

FormFields fieldsFromJson(const std::string& text) {
    FormFields fields;
    const auto array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array()) return fields;
    for (const auto& pair : array) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
            fields.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        }
    }
    return fields;
}

}  // namespace vx::server
