#include "engine/prefs/PrefsFile.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace vx {

namespace {

using nlohmann::json;

json encodeFloat(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

std::optional<float> decodeFloat(const json& j) {
    if (j.is_number()) return j.get<float>();
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<int> decodeInt(const json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    int64_t v = j.get<int64_t>();
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<PrefsValue> decodeValue(std::string_view section, const json& j) {
    if (section == "int") return decodeInt(j);
    if (section == "float") return decodeFloat(j);
    if (j.is_string()) return j.get<std::string>();
    return std::nullopt;
}

}  // namespace

std::string encodePrefs(const PrefsValues& values) {
    json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) doc["int"][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) doc["float"][key] = encodeFloat(*f);
        else doc["string"][key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a string is stored with replacement characters rather than failing
    // the whole save.
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

std::optional<PrefsValues> decodePrefs(std::string_view text) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    PrefsValues values;
    for (const char* section : {"int", "float", "string"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) return std::nullopt;
        for (const auto& [key, j] : it->items()) {
            std::optional<PrefsValue> value = decodeValue(section, j);
            if (!value) return std::nullopt;
            values.insert_or_assign(key, std::move(*value));
        }
    }
    return values;
}

}  // namespace vx
