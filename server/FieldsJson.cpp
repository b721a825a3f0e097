#include "server/FieldsJson.h"

#include "server/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vx::server {
namespace {

bool needsCare(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
}

// The most one input byte becomes: a control byte is written as "\u00XX".
constexpr std::size_t kWorstBytesPerByte = 6;

// Writes `text` as a JSON string at `out` and returns the end. Runs of plain ASCII and valid
// UTF-8 are copied whole; only quotes, backslashes, control bytes and other bytes are escaped
// or replaced.
char* writeString(char* out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    *out++ = '"';
    std::size_t run = 0;
    const auto copyRun = [&](std::size_t end) {
        text.copy(out, end - run, run);
        out += end - run;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsCare(c)) {
            ++i;
            continue;
        }
        if (const std::size_t length = c >= 0x80 ? utf8SequenceLength(text, i) : 0; length > 0) {
            i += length;  // valid UTF-8 stays in the run
            continue;
        }
        copyRun(i);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
        } else if (c < 0x20) {
            out = std::copy_n("\\u00", 4, out);
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 0x0F];
        } else {
            out = std::copy_n("\xEF\xBF\xBD", 3, out);
        }
        run = ++i;
    }
    copyRun(text.size());
    *out++ = '"';
    return out;
}

}  // namespace

// Written into a buffer sized for the worst case and cut to what was written: no capacity
// check per byte of punctuation.
std::string fieldsToJson(const FormFields& fields) {
    std::size_t worst = 2;
    for (const auto& [name, value] : fields) worst += 8 + kWorstBytesPerByte * (name.size() + value.size());
    std::string out(worst, '\0');
    char* const begin = out.data();
    char* at = begin;
    *at++ = '[';
    for (const auto& [name, value] : fields) {
        if (at - begin > 1) *at++ = ',';
        *at++ = '[';
        at = writeString(at, name);
        *at++ = ',';
        at = writeString(at, value);
        *at++ = ']';
    }
    *at++ = ']';
    out.resize(static_cast<std::size_t>(at - begin));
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
