/*
 * Plays one state at a time from a list and writes its clip's pose to the bones. Each update()
 * passes the frame's time to advance(), which moves the clock, settles what happens at the clip's
 * end and then samples through the blend. The current state is kept as an index, so adding states,
 * which may move the vector's storage, leaves it valid.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/PoseBlend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

void Animator::addState(AnimatorState state) {
    states_.push_back(std::move(state));
    if (current_ < 0) {
        current_ = 0;
        time_ = 0;
    }
}

bool Animator::hasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [name](const AnimatorState& s) { return s.name == name; });
}

bool Animator::play(std::string_view stateName) {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name != stateName) continue;
        current_ = static_cast<int>(i);
        time_ = 0;
        return true;
    }
    return false;
}

const std::string& Animator::currentStateName(int /*layer*/) const {
    static const std::string none;
    const AnimatorState* state = current();
    return state ? state->name : none;
}

float Animator::normalizedTime() const {
    const AnimatorState* state = current();
    if (!state || !state->clip || state->clip->length <= 0) return 0;
    return time_ / state->clip->length;
}

void Animator::advance(float dt) {
    const AnimatorState* state = current();
    if (!state) return;
    time_ += dt * speed * state->speed;
    if (state->clip && state->clip->length > 0 && time_ >= state->clip->length) {
        // play() resets the clock, so overshoot is dropped: 0.58 s + 0.04 s in a 0.6 s clip enters
        // the next state at 0, not 0.02. state must be fetched again, or the old clip would be
        // sampled. An unknown next falls through to the loop test.
        if (!state->next.empty() && play(state->next)) {
            state = current();
        } else if (state->clip->wrapMode == AnimationWrapMode::Loop) {
            time_ = std::fmod(time_, state->clip->length);
        }
    }
    applyPose(*state);
}

void Animator::update() { advance(world().time().deltaTime()); }

const AnimatorState* Animator::current() const {
    return current_ >= 0 && current_ < static_cast<int>(states_.size()) ? &states_[static_cast<size_t>(current_)] : nullptr;
}

void Animator::applyPose(const AnimatorState& state) {
    if (!state.clip || !state.clip->sampler) return;
    blend_.begin();
    // A clip that neither loops nor hands over lets time_ run past its length; the clamp then
    // holds the last pose.
    state.clip->sampler(std::clamp(time_, 0.0f, state.clip->length), scratch_);
    blend_.add(scratch_, 1);
    blend_.apply(object(), bones_);
}

}  // namespace vx
