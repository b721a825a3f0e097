#pragma once
// The localised texts of the framework's screens (age gate, consent and withdrawal, rating
// prompt, rate-it-now dialog), kept in one data file, localized.json, beside this header.
//
// Each table has named columns and one row per language. A row is keyed by the system
// language's name ("English", "ChineseTraditional", see systemLanguageName) or by "Hindi",
// the row a screen takes when the device locale's language code is "hin". A language without
// a row has no text: the screen keeps the texts its scene gave it. "\n" in a text is a line
// break; texts may carry rich-text colour markup.
//
//   LocalizedStrings texts = LocalizedStrings::builtIn();
//   std::optional<std::string> q = texts.text("ageGate", "question", "German");
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace vx::strings {

inline constexpr std::string_view kHindiRow = "Hindi";
// The rating prompt's pre-made right-to-left labels have a row for Persian too, which a device
// shows by its locale code ("per" or "fas"), as there is no system language for it.
inline constexpr std::string_view kPersianRow = "Persian";

// The row key of a language: its system-language name.
std::string rowKey(SystemLanguage language);

class LocalizedStrings {
public:
    struct Table {
        std::vector<std::string> columns;
        std::map<std::string, std::vector<std::string>, std::less<>> rows;
    };

    // The texts embedded in the program, parsed once on first use.
    static const LocalizedStrings& builtIn();
    // Parses a table file; throws std::runtime_error when it is malformed (a row with the
    // wrong number of texts, a text that is not a string).
    static LocalizedStrings parse(std::string_view json);

    std::vector<std::string> tableNames() const;
    const Table* table(std::string_view name) const;
    // The text of a column in a language's row, or nothing when the table, the column or the
    // row does not exist.
    std::optional<std::string> text(std::string_view table, std::string_view column, std::string_view row) const;

private:
    std::map<std::string, Table, std::less<>> tables_;
};

}  // namespace vx::strings
