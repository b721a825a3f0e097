/*
 * Keeps an app's JSON content as shared defaults plus a short list of merged top-level members.
 * Lookups go through find, which prefers the app's own member to the default; section builds on
 * it. The advertisement orders are joined from the "videoad" section, so they are made only after
 * the members it reads are in place.
 */
#include "server/AppContent.h"

#include <algorithm>
#include <optional>

namespace vx::server {

using nlohmann::json;

namespace {

using Text = std::shared_ptr<const std::string>;

// The list's text entries joined, or `same` when that is its text too.
Text joinedTexts(const json& object, std::string_view name, const Text& same) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_array()) return nullptr;
    // Optional, to tell a list without text entries (null) from one whose only text is empty.
    std::optional<std::string> out;
    for (const json& entry : *found) {
        if (!entry.is_string()) continue;
        if (out) *out += ',';
        else out.emplace();
        *out += entry.get_ref<const std::string&>();
    }
    if (!out) return nullptr;
    if (same && *same == *out) return same;
    return std::make_shared<const std::string>(std::move(*out));
}

AppContent::VideoAdOrders ordersOf(const json& videoad, const AppContent::VideoAdOrders& base = {}) {
    return {joinedTexts(videoad, "order", base.order), joinedTexts(videoad, "startup_order", base.startup),
            joinedTexts(videoad, "incentive_order", base.incentive)};
}

}  // namespace

// section() already reads the other members here, so orders_ must stay declared after them.
AppContent::AppContent(json defaults)
    : defaults_(std::make_shared<const json>(defaults.is_object() ? std::move(defaults) : json::object())),
      orders_(ordersOf(section("videoad"))) {}

// Two names can share a bit: a clear bit proves a name is not in own_, a set one only means own_
// must be searched.
std::uint64_t AppContent::nameBit(std::string_view name) {
    return std::uint64_t{1} << (std::hash<std::string_view>{}(name) % 64);
}

AppContent::AppContent(const AppContent& base, const json& patch)
    : defaults_(base.defaults_), ownNames_(base.ownNames_), own_(base.own_) {
    if (!patch.is_object()) return;
    for (const auto& [name, value] : patch.items()) {
        const json* current = base.find(name);
        // A copy, since `current` may point into own_ or the shared defaults. {"a":1,"b":2}
        // patched with {"b":null,"c":3} becomes {"a":1,"c":3}.
        json member = current ? *current : json();
        member.merge_patch(value);  // a null patch leaves null: removed
        const auto own = std::ranges::find(own_, name, &std::pair<std::string, json>::first);
        if (own != own_.end()) {
            own->second = std::move(member);
        } else {
            own_.emplace_back(name, std::move(member));
            ownNames_ |= nameBit(name);
        }
    }
    orders_ = ordersOf(section("videoad"), base.orders_);
}

const json* AppContent::find(std::string_view name) const {
    if ((ownNames_ & nameBit(name)) != 0) {
        for (const auto& [ownName, member] : own_) {
            // A null entry ends the search, or the default would show through the removal.
            if (ownName == name) return member.is_null() ? nullptr : &member;
        }
    }
    const auto shared = defaults_->find(name);
    return shared != defaults_->end() ? &*shared : nullptr;
}

const json& AppContent::section(std::string_view name) const {
    static const json kEmpty = json::object();
    const json* member = find(name);
    return member && member->is_object() ? *member : kEmpty;
}

}  // namespace vx::server
