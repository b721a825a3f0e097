#include "server/AppContent.h"

#include <algorithm>

namespace vx::server {

using nlohmann::json;

AppContent::AppContent(json defaults)
    : defaults_(std::make_shared<const json>(defaults.is_object() ? std::move(defaults) : json::object())) {}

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
