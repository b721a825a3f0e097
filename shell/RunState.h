#pragma once
// State that a class shares across all its uses for one app run (a class-wide field on a
// phone). One app run is one World, so the state lives in the world as a system: every test
// world starts fresh, and nothing leaks from one run into the next.
//
// The first use adds a system; the frame takes systems added during its steps in its stride.
#include <memory>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace vx {

template <class State>
class RunState final : public WorldSystem {
public:
    State value{};
};

template <class State>
State& runState(World& world) {
    if (auto* held = world.system<RunState<State>>()) return held->value;
    return world.addSystem(std::make_unique<RunState<State>>()).value;
}

}  // namespace vx
