#include "server/AppContent.h"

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
        own_[name] = std::move(member);
    }
}

const json* AppContent::find(std::string_view name) const {
    if (const auto own = own_.find(name); own != own_.end()) return own->is_null() ? nullptr : &*own;
    const auto shared = defaults_->find(name);
    return shared != defaults_->end() ? &*shared : nullptr;
}

const json& AppContent::section(std::string_view name) const {
    static const json kEmpty = json::object();
    const json* member = find(name);
    return member && member->is_object() ? *member : kEmpty;
}

}  // namespace vx::server
