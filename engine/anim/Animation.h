#pragma once
// The animation player: clips by name, one AnimationState per clip, play / cross-fade /
// queue, and each update the blended pose of the enabled states applied to the bones (child
// objects found by path). A disabled player leaves the bones where they are.
//
// Per update (game time dt): queued clips start when due; enabled states advance by
// dt × speed and wrap (a Once state that reaches its end stops and rewinds); fades move the
// weights; the pose of every enabled state with weight > 0 is sampled and blended by weight.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBlend.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class SceneObject;

// CompleteOthers: the queued clip starts once every other playing clip has completed (its
// cross-fade begins that fade length before their end, so the hand-over is seamless).
// PlayNow: it starts at once.
enum class QueueMode { CompleteOthers, PlayNow };

class Animation : public Component {
public:
    AnimationClipPtr clip;          // the default clip (added to the clips automatically)
    bool playAutomatically = true;  // play the default clip when enabled and nothing plays

    void addClip(AnimationClipPtr clip);                    // under the clip's own name
    void addClip(AnimationClipPtr clip, std::string name);  // under another name
    void removeClip(std::string_view name);
    AnimationClipPtr getClip(std::string_view name) const;
    int clipCount() const;

    // Plays the named clip at full weight and stops every other one. A clip that is already
    // playing goes on from where it is. False when there is no such clip.
    bool play();
    bool play(std::string_view name);
    // Fades the named clip in and every other one out over fadeLength seconds.
    void crossFade(std::string_view name, float fadeLength = 0.3f);
    // Queues the named clip to cross-fade in; the returned state is that clip's, so its speed
    // can be set at once. Unknown names give the placeholder state (see operator[]).
    AnimationState& crossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                    QueueMode mode = QueueMode::CompleteOthers);
    AnimationState& playQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    void stop();
    void stop(std::string_view name);

    // The state of the named clip. For an unknown name this is a placeholder that belongs to no
    // clip (changing it has no effect), so a missing clip never brings the game down.
    AnimationState& operator[](std::string_view name);
    AnimationState* state(std::string_view name);
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;
    int queuedCount() const { return static_cast<int>(queue_.size()); }

    // Advances the states by dt seconds and applies the pose (update() does this with the
    // frame's game time).
    void advance(float dt);
    // Applies the current pose without advancing.
    void sample();

    void onEnable() override;
    void update() override;

private:
    struct Queued {
        AnimationState* state;
        float fadeLength;
        QueueMode mode;
    };
    void ensureDefaultClip();
    AnimationState* find(std::string_view name) const;
    void startQueued();
    // True when every other playing clip ends within `lead` seconds.
    bool othersComplete(const AnimationState& except, float lead) const;
    void advanceStates(float dt);
    void advanceFades(float dt);
    void applyPose();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Queued> queue_;
    AnimationState placeholder_;
    std::unordered_map<std::string, Ref<SceneObject>> bones_;
    PoseBlend blend_;  // kept with its buffers from frame to frame
    Pose scratch_;
};

}  // namespace vx
