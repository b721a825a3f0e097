#pragma once
// An event of the mobile-ads stand-in: a list of handlers, as a phone SDK keeps them. Handlers
// add up (subscribing twice means being called twice) and are never taken off one by one; each
// belongs to an owner (a component's life token) and is skipped, then dropped, once that owner
// is gone, so an event that outlives its subscribers calls nobody.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace vx::sdk {

template <class... Args>
class SdkEvent {
public:
    void add(LifeTokenPtr owner, std::function<void(Args...)> handler) {
        handlers_.push_back({std::move(owner), std::move(handler)});
    }

    void raise(Args... args) {
        std::erase_if(handlers_, [](const Handler& h) { return !h.owner || !h.owner->alive; });
        // A handler may subscribe more handlers; those are called from the next raise on.
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
            Handler h = handlers_[i];
            if (h.owner->alive) h.fn(args...);
        }
    }

    size_t size() const { return handlers_.size(); }

private:
    struct Handler {
        LifeTokenPtr owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Handler> handlers_;
};

}  // namespace vx::sdk
