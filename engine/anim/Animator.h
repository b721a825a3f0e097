#pragma once
// A state machine of named states, each optionally playing a clip; the current state's name
// can be asked (an idle check). A state with `next` moves on to it when its clip has played
// once; otherwise it stays (looping its clip). The first state added is the entry state.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBlend.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class SceneObject;

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be empty: a state without motion
    float speed = 1;
    std::string next;       // state to go to when the clip completes; empty = stay
};

class Animator : public Component {
public:
    float speed = 1;

    void addState(AnimatorState state);
    const std::vector<AnimatorState>& states() const { return states_; }
    bool hasState(std::string_view name) const;

    // Switches to the named state at its start; false (and no change) for an unknown name.
    bool play(std::string_view stateName);
    // The current state's name ("" before any state was added); layer 0 is the only layer.
    const std::string& currentStateName(int layer = 0) const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    // Time in the current state over its clip's length (1 = played once).
    float normalizedTime() const;

    void advance(float dt);
    void update() override;

private:
    const AnimatorState* current() const;
    void applyPose(const AnimatorState& state);

    std::vector<AnimatorState> states_;
    int current_ = -1;
    float time_ = 0;
    std::unordered_map<std::string, Ref<SceneObject>> bones_;
    PoseBlend blend_;  // kept with its buffers from frame to frame
    Pose scratch_;
};

}  // namespace vx
