#pragma once
// One app's content: the default's top-level members, with those the app's file names replaced
// by their merged form (JSON merge patch of that member). Members the app leaves alone are the
// default's own, shared by every app, so an app holds only what its file touches and a request
// reads the few sections it needs from memory that all apps keep warm.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::server {

class AppContent {
public:
    // The default content alone; not an object counts as {}.
    explicit AppContent(nlohmann::json defaults);
    // `patch` (an object) laid over `base`.
    AppContent(const AppContent& base, const nlohmann::json& patch);

    // The top-level member `name`, or null when there is none.
    const nlohmann::json* find(std::string_view name) const;
    // The member `name` when it is an object, else an empty object.
    const nlohmann::json& section(std::string_view name) const;

    // The lists of "videoad" the order request answers with ("order", "startup_order",
    // "incentive_order"): their text entries joined by commas, made once per content since every
    // advertisement a device asks for starts with one; null for a list with no text entry. A list
    // the same as the base content's is the base's own text, so the many apps that keep a list
    // of the default answer with memory they all keep warm.
    struct VideoAdOrders {
        std::shared_ptr<const std::string> order, startup, incentive;
    };
    const VideoAdOrders& videoAdOrders() const { return orders_; }

    friend bool operator==(const AppContent& a, const AppContent& b) {
        return *a.defaults_ == *b.defaults_ && a.own_ == b.own_;
    }

private:
    static std::uint64_t nameBit(std::string_view name);

    std::shared_ptr<const nlohmann::json> defaults_;
    // The name bits of the members in own_: asking for a member the app's file leaves alone goes
    // straight to the shared defaults, without reading the app's own memory beyond this object.
    std::uint64_t ownNames_ = 0;
    // The members the app's file changed, merged; null for a member it removed (a merged member
    // is never null, merge patch removes those). A short flat list, so looking a name up touches
    // one block of memory rather than the nodes of a tree.
    std::vector<std::pair<std::string, nlohmann::json>> own_;
    VideoAdOrders orders_;
};

}  // namespace vx::server
