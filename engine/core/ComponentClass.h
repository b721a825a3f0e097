#pragma once
// What the world holds for one concrete component class: the storage of its components, and
// for each type a lookup asked for (getComponent<T>(), findObjectsOfType<T>(),
// Component::as<T>()), whether the class is one. The answer depends on the class alone, so
// dynamic_cast runs once per class and type, and every later lookup reads the answer instead
// of walking the type hierarchy again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/ComponentArena.h"

namespace vx {

class Component;

// Calls update() of the components list[begin] to list[end - 1], all of one concrete class.
using UpdateRun = void (*)(const std::vector<Component*>& list, size_t begin, size_t end);

// One address per type, compared instead of type_info (whose comparison can fall back to
// comparing names).
using TypeKey = const void*;
template <class T>
inline constexpr char typeKeyOf = 0;
template <class T>
TypeKey typeKey() {
    return &typeKeyOf<T>;
}

class ComponentClass {
public:
    // Set for a class that overrides update(): the frame calls it for each stretch of its
    // components that follow one another in the update order.
    UpdateRun updateRun = nullptr;
    // Where the class's components live.
    ComponentArena storage;

    // Whether the class is a `type`, or nothing while nobody has asked.
    std::optional<bool> isA(TypeKey type) const {
        if (slots_.empty()) return std::nullopt;
        const size_t mask = slots_.size() - 1;
        for (size_t i = slotOf(type, mask);; i = (i + 1) & mask) {
            if (slots_[i].type == type) return slots_[i].is;
            if (!slots_[i].type) return std::nullopt;
        }
    }
    void learn(TypeKey type, bool is) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        place(type, is);
    }

private:
    // Open addressing, at most half full: every lookup of every getComponent<T>() comes here,
    // and a class is soon asked about dozens of types.
    struct Slot {
        TypeKey type = nullptr;
        bool is = false;
    };
    static size_t slotOf(TypeKey type, size_t mask) {
        return (reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    }
    void place(TypeKey type, bool is) {
        const size_t mask = slots_.size() - 1;
        size_t i = slotOf(type, mask);
        while (slots_[i].type) i = (i + 1) & mask;
        slots_[i] = {type, is};
        ++count_;
    }
    void grow() {
        std::vector<Slot> previous = std::move(slots_);
        slots_.assign(previous.empty() ? 16 : 2 * previous.size(), Slot{});
        count_ = 0;
        for (const Slot& s : previous)
            if (s.type) place(s.type, s.is);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

}  // namespace vx
