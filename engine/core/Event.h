#pragma once
// A list of listeners. add() returns a connection that removes its listener when it goes away,
// so a component that listens from awake() stops listening when it is destroyed.
#include <functional>
#include <memory>
#include <vector>

namespace vx {

template <class... Args>
class Event {
    struct Slot {
        std::function<void(Args...)> fn;
        bool removed = false;
    };

public:
    class Connection {
    public:
        Connection() = default;
        explicit Connection(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
        Connection(Connection&&) noexcept = default;
        Connection& operator=(Connection&& o) noexcept { disconnect(); slot_ = std::move(o.slot_); return *this; }
        ~Connection() { disconnect(); }
        void disconnect() {
            if (auto s = slot_.lock()) s->removed = true;
            slot_.reset();
        }

    private:
        std::weak_ptr<Slot> slot_;
    };

    [[nodiscard]] Connection add(std::function<void(Args...)> fn) {
        auto slot = std::make_shared<Slot>(Slot{std::move(fn)});
        slots_.push_back(slot);
        return Connection(slot);
    }

    void operator()(Args... args) {
        std::erase_if(slots_, [](const auto& s) { return s->removed; });
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (!s->removed) s->fn(args...);
    }

    size_t size() const { return slots_.size(); }

private:
    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace vx
