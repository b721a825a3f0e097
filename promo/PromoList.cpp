/*
 * Turns a comma-separated reply into a period and names, and names into a list whose repeats act
 * as weights for a plain random draw. The names are copied into strings, so the result does not
 * depend on the reply's storage.
 */
#include "promo/PromoList.h"

#include <charconv>

namespace vx {

namespace {

std::string_view trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<PromoList> parsePromoList(std::string_view reply) {
    const size_t comma = reply.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view first = trimmed(reply.substr(0, comma));
    PromoList list;
    auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), list.period);
    // The number must fill the whole trimmed field: "60x" stops at the x and is refused, as is an
    // empty field.
    if (ec != std::errc() || end != first.data() + first.size()) return std::nullopt;
    std::string_view rest = reply.substr(comma + 1);
    for (;;) {
        const size_t next = rest.find(',');
        // A blank field names no app (a trailing "," or a line break at the end).
        if (std::string_view name = trimmed(rest.substr(0, next)); !name.empty()) list.names.emplace_back(name);
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
    return list;
}

std::vector<std::string> weightedPickList(const std::vector<std::string>& names) {
    std::vector<std::string> picks;
    int weight = 10;
    // Two names give ten copies of the first and nine of the second, 19 picks in all.
    for (const std::string& name : names) {
        for (int i = 0; i < weight; ++i) picks.push_back(name);
        if (--weight == 0) break;
    }
    return picks;
}

}  // namespace vx
