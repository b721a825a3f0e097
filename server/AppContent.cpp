#include "server/AppContent.h"

#include <algorithm>

namespace vx::server {

using nlohmann::json;

namespace {

std::optional<std::string> joinedTexts(const json& object, std::string_view name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_array()) return std::nullopt;
    std::optional<std::string> out;
    for (const json& entry : *found) {
        if (!entry.is_string()) continue;
        if (out) *out += ',';
        else out.emplace();
        *out += entry.get_ref<const std::string&>();
    }
    return out;
}

AppContent::VideoAdOrders ordersOf(const json& videoad) {
    return {joinedTexts(videoad, "order"), joinedTexts(videoad, "startup_order"), joinedTexts(videoad, "incentive_order")};
}

}  // namespace

AppContent::AppContent(json defaults)
    : defaults_(std::make_shared<const json>(defaults.is_object() ? std::move(defaults) : json::object())),
      orders_(ordersOf(section("videoad"))) {}

AppContent::AppContent(const AppContent& base, const json& patch) : defaults_(base.defaults_), own_(base.own_) {
    if (!patch.is_object()) return;
    for (const auto& [name, value] : patch.items()) {
        const json* current = base.find(name);
        json member = current ? *current : json();
        member.merge_patch(value);  // a null patch leaves null: removed
        const auto own = std::ranges::find(own_, name, &std::pair<std::string, json>::first);
        if (own != own_.end()) {
            own->second = std::move(member);
        } else {
            own_.emplace_back(name, std::move(member));
        }
    }
    orders_ = ordersOf(section("videoad"));
}

const json* AppContent::find(std::string_view name) const {
    for (const auto& [ownName, member] : own_) {
        if (ownName == name) return member.is_null() ? nullptr : &member;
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
