#pragma once
// The on-disk form of the stored settings: a JSON object with one section per value type,
//   {"int": {"key": 3}, "float": {"key": 0.5}, "string": {"key": "text"}}
// Only finite floats are stored. Files of earlier versions may hold the strings "nan", "inf"
// and "-inf" in the float section; those entries, like a number too big for a float, read as
// absent.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vx {

using PrefsValue = std::variant<int, float, std::string>;
using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;

std::string encodePrefs(const PrefsValues& values);

// An entry that could not be read, or a whole section when the section is not an object.
struct DroppedPrefsEntry {
    std::string key;
    std::string reason;  // "not an int", "not a number", "not a string", "not an object"
};

struct DecodedPrefs {
    PrefsValues values;
    std::vector<DroppedPrefsEntry> dropped;
};

// The entries of a stored file that are well-formed, and the ones that are not; nothing when
// the text is not a JSON object at all. A key that appears in more than one section keeps the
// value of the later section.
std::optional<DecodedPrefs> decodePrefs(std::string_view text);

}  // namespace vx
