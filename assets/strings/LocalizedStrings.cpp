/*
 * Turns the JSON of localised texts into tables in memory and looks up single texts in them.
 * parse() builds each table through parseTable(), which checks every row against the table's
 * columns. text() relies on that check when it uses a column's position as the index into a row.
 * builtIn() keeps one parsed copy of the embedded JSON for the whole program.
 */
#include "assets/strings/LocalizedStrings.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vx::strings {

// Without extern a const at namespace scope would be private to this file and need its value here;
// with it, the name refers to a definition elsewhere.
extern const std::string_view kLocalizedJson;

namespace {

LocalizedStrings::Table parseTable(const std::string& name, const nlohmann::json& j) {
    LocalizedStrings::Table t;
    t.columns = j.at("columns").get<std::vector<std::string>>();
    for (const auto& [language, texts] : j.at("rows").items()) {
        auto row = texts.get<std::vector<std::string>>();
        if (row.size() != t.columns.size())
            throw std::runtime_error("table " + name + ", row " + language + ": " + std::to_string(row.size()) +
                                     " texts for " + std::to_string(t.columns.size()) + " columns");
        t.rows.emplace(language, std::move(row));
    }
    return t;
}

}  // namespace

std::string rowKey(SystemLanguage language) { return std::string(systemLanguageName(language)); }

const LocalizedStrings& LocalizedStrings::builtIn() {
    // If parse() throws, the static stays uninitialised and the next call parses again.
    static const LocalizedStrings parsed = parse(kLocalizedJson);
    return parsed;
}

LocalizedStrings LocalizedStrings::parse(std::string_view json) {
    LocalizedStrings result;
    try {
        nlohmann::json j = nlohmann::json::parse(json);
        // The row-length error from parseTable() is a plain std::runtime_error, so it passes the
        // catch below with its own message; only the JSON library's errors are reworded there.
        for (const auto& [name, table] : j.items()) result.tables_.emplace(name, parseTable(name, table));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("localised strings: ") + e.what());
    }
    return result;
}

std::vector<std::string> LocalizedStrings::tableNames() const {
    std::vector<std::string> names;
    for (const auto& entry : tables_) names.push_back(entry.first);
    return names;
}

const LocalizedStrings::Table* LocalizedStrings::table(std::string_view name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

std::optional<std::string> LocalizedStrings::text(std::string_view tableName, std::string_view column,
                                                  std::string_view row) const {
    const Table* t = table(tableName);
    if (!t) return std::nullopt;
    auto col = std::find(t->columns.begin(), t->columns.end(), column);
    auto r = t->rows.find(row);
    if (col == t->columns.end() || r == t->rows.end()) return std::nullopt;
    return r->second[static_cast<size_t>(col - t->columns.begin())];
}

}  // namespace vx::strings
