#pragma once
// The on-disk form of the stored settings: a JSON object with one section per value type,
//   {"int": {"key": 3}, "float": {"key": 0.5}, "string": {"key": "text"}}
// Floats that JSON cannot hold as numbers (NaN, infinities) are written as the strings
// "nan", "inf" and "-inf", so that storing one never makes the whole file unreadable.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vx {

using PrefsValue = std::variant<int, float, std::string>;
using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;

std::string encodePrefs(const PrefsValues& values);

// The values of a stored file, or nothing when the text is not a store in the form above.
// A key that appears in more than one section keeps the value of the later section.
std::optional<PrefsValues> decodePrefs(std::string_view text);

}  // namespace vx
