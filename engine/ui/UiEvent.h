#pragma once
// A list of handlers that a UI control calls (a button's click, a field's edit). Unlike
// vx::Event, handlers stay until removeAll(): controls are wired once when a screen is built.
#include <functional>
#include <utility>
#include <vector>

namespace vx {

template <class... Args>
class UiEvent {
public:
    void add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    void removeAll() { handlers_.clear(); }
    size_t count() const { return handlers_.size(); }

    // Calls a copy of the list, so a handler may add handlers or destroy the control.
    void invoke(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (auto& h : snapshot) h(args...);
    }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

using UiAction = UiEvent<>;

}  // namespace vx
