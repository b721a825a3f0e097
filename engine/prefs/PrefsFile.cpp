/*
 * Turns the settings map into JSON text and back. Encoding files each value under the section of
 * its variant type. Decoding visits the sections in a fixed order and passes each entry through
 * decodeValue, which picks the reader by section name. A bad entry costs only itself: it is listed
 * as dropped and the others still load.
 */
#include "engine/prefs/PrefsFile.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace vx {

namespace {

using nlohmann::json;

// A float entry reads as a value, as absent (non-finite), or as malformed.
struct Decoded {
    std::optional<PrefsValue> value;
    const char* problem = nullptr;
};

Decoded decodeFloat(const json& j) {
    if (j.is_number()) {
        // The finiteness test has to follow the narrowing: 1e39 is finite as a JSON double but
        // beyond the range of a float.
        const float v = j.get<float>();
        if (!std::isfinite(v)) return {};
        return {v};
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "nan" || s == "inf" || s == "-inf") return {};
    }
    return {std::nullopt, "not a number"};
}

Decoded decodeInt(const json& j) {
    // The parser types 3.0 as a floating-point number, so it is refused here just like the string
    // "3".
    if (!j.is_number_integer()) return {std::nullopt, "not an int"};
    // Large unsigned values must be caught before the signed read below, which would wrap them:
    // 18446744073709551615 would turn into -1 and pass the range test.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return {std::nullopt, "not an int"};
    const int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return {std::nullopt, "not an int"};
    return {static_cast<int>(v)};
}

Decoded decodeValue(std::string_view section, const json& j) {
    if (section == "int") return decodeInt(j);
    if (section == "float") return decodeFloat(j);
    if (j.is_string()) return {j.get<std::string>()};
    return {std::nullopt, "not a string"};
}

}  // namespace

std::string encodePrefs(const PrefsValues& values) {
    // All three sections are created up front, so they appear in the output even when they hold no
    // entries.
    json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) doc["int"][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) doc["float"][key] = *f;
        else doc["string"][key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a string is stored with replacement characters rather than failing
    // the whole save.
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

std::optional<DecodedPrefs> decodePrefs(std::string_view text) {
    // With exceptions turned off, a syntax error gives a discarded value. That is not an object
    // either, so the next test covers broken text and a top-level array alike.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    DecodedPrefs decoded;
    for (const char* section : {"int", "float", "string"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            decoded.dropped.push_back({section, "not an object"});
            continue;
        }
        for (const auto& [key, j] : it->items()) {
            Decoded value = decodeValue(section, j);
            // An entry with neither a problem nor a value is absent: it is skipped without being
            // reported.
            if (value.problem) decoded.dropped.push_back({key, value.problem});
            else if (value.value) decoded.values.insert_or_assign(key, std::move(*value.value));
        }
    }
    return decoded;
}

}  // namespace vx
