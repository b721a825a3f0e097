#pragma once
// Which per-frame hooks a component class overrides, found at compile time, so that the frame
// only calls the hooks that do something: a class that does not override update() has
// &T::update of type void (Component::*)().
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"

namespace vx {

enum ComponentHook : uint8_t {
    kHookStart = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
    kHookGui = 1 << 3,
};

template <class T>
constexpr uint8_t hooksOf() {
    using Base = void (Component::*)();
    uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::start), Base>) h |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::update), Base>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Base>) h |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), Base>) h |= kHookGui;
    return h;
}

}  // namespace vx
