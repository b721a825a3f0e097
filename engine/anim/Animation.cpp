/*
 * Plays named clips on an object and blends them into one pose. Each name has one AnimationState
 * holding its time, weight and fade; play switches states at once, crossFade only sets up fades,
 * and the queue holds clips that may have to wait for others. The per-frame work is in advance,
 * which starts queued clips, moves times and then fades, looks at the queue again and applies the
 * pose. Queue entries point at the states directly, so a state may go only after its entries are
 * gone.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/PoseBlend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

void Animation::addClip(AnimationClipPtr newClip) {
    if (!newClip) return;
    // The name is copied out first because the clip is moved away in the next call.
    std::string name = newClip->name;
    addClip(std::move(newClip), std::move(name));
}

void Animation::addClip(AnimationClipPtr newClip, std::string name) {
    if (!newClip) return;
    if (AnimationState* existing = find(name)) {
        // The state is reused instead of replaced, so queue entries and references held by callers
        // stay valid, and its time and weight carry on with the new clip.
        existing->clip_ = std::move(newClip);
        existing->wrapMode = existing->clip_->wrapMode;
        return;
    }
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(newClip)));
}

void Animation::removeClip(std::string_view name) {
    AnimationState* state = find(name);
    if (!state) return;
    // Entries for this state must leave the queue before the state is destroyed, or they would
    // point at freed memory.
    std::erase_if(queue_, [state](const Queued& q) { return q.state == state; });
    std::erase_if(states_, [state](const std::unique_ptr<AnimationState>& s) { return s.get() == state; });
}

AnimationClipPtr Animation::getClip(std::string_view name) const {
    if (const AnimationState* st = find(name)) return st->clip();
    return clip && clip->name == name ? clip : nullptr;
}

int Animation::clipCount() const {
    // The default clip gets its state only on first use, so it is counted here until then: two
    // states and a pending default give 3.
    const bool defaultPending = clip && !find(clip->name);
    return static_cast<int>(states_.size()) + (defaultPending ? 1 : 0);
}

bool Animation::play() { return clip && play(clip->name); }

bool Animation::play(std::string_view name) {
    AnimationState* target = state(name);
    if (!target) return false;
    for (auto& s : states_) {
        if (s.get() == target) continue;
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeRate_ = 0;
    }
    queue_.clear();
    // The target's time is left as it is, so calling play on a running clip does not restart it.
    target->enabled = true;
    target->weight = 1;
    target->fadeRate_ = 0;
    target->stopAfterFade_ = false;
    return true;
}

void Animation::crossFade(std::string_view name, float fadeLength) {
    AnimationState* target = state(name);
    if (!target) return;
    queue_.clear();
    if (fadeLength <= 0) {
        play(name);
        return;
    }
    for (auto& s : states_) {
        AnimationState& st = *s;
        if (&st == target) {
            // A clip that is already running fades on from its present weight; a stopped one
            // starts from 0.
            if (!st.enabled) st.weight = 0;
            st.enabled = true;
            st.fadeTarget_ = 1;
            st.stopAfterFade_ = false;
        } else {
            if (!st.enabled) continue;
            st.fadeTarget_ = 0;
            st.stopAfterFade_ = true;
        }
        // The rate is weight per second: a fade of 0.25 seconds gives 4, so a step of 0.1 seconds
        // moves the weight by 0.4. A clip that starts at weight 0.5 arrives in half the fade time.
        st.fadeRate_ = 1.0f / fadeLength;
    }
}

AnimationState& Animation::crossFadeQueued(std::string_view name, float fadeLength, QueueMode mode) {
    AnimationState* target = state(name);
    // An unknown name still returns a state the caller can write to, but it is not in the list and
    // never plays.
    if (!target) return placeholder_ = AnimationState();
    queue_.push_back({target, fadeLength, mode});
    // The queue is checked at once, so a clip with nothing to wait for starts within this call.
    startQueued();
    return *target;
}

AnimationState& Animation::playQueued(std::string_view name, QueueMode mode) { return crossFadeQueued(name, 0, mode); }

void Animation::stop() {
    queue_.clear();
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeRate_ = 0;
    }
}

void Animation::stop(std::string_view name) {
    AnimationState* st = find(name);
    if (!st) return;
    std::erase_if(queue_, [st](const Queued& q) { return q.state == st; });
    st->enabled = false;
    st->time = 0;
    st->weight = 0;
    st->fadeRate_ = 0;
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* st = state(name)) return *st;
    // A fresh placeholder each time, so a write through one lookup never shows in the next.
    placeholder_ = AnimationState();
    return placeholder_;
}

AnimationState* Animation::state(std::string_view name) {
    ensureDefaultClip();
    return find(name);
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* st = find(name);
    return st && st->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::advance(float dt) {
    // The first check lets a queued clip start and advance in this same frame. The second, after
    // times and fades have moved, lets a follower start in the frame in which its predecessor
    // ended, before the pose is applied.
    startQueued();
    advanceStates(dt);
    advanceFades(dt);
    startQueued();
    applyPose();
}

void Animation::sample() { applyPose(); }

void Animation::onEnable() {
    ensureDefaultClip();
    // When something is already playing, enabling the object again does not switch back to the
    // default clip.
    if (playAutomatically && clip && !isPlaying()) play(clip->name);
}

void Animation::update() { advance(world().time().deltaTime()); }

void Animation::ensureDefaultClip() {
    if (clip && !find(clip->name)) addClip(clip);
}

AnimationState* Animation::find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Animation::othersComplete(const AnimationState& except, float lead) const {
    for (const auto& s : states_) {
        const AnimationState& st = *s;
        // States that are fading out do not hold up the queue, as they are on their way to being
        // stopped.
        if (&st == &except || !st.enabled || st.stopAfterFade_) continue;
        // A looping or standing clip has no end, so a clip that waits for it stays queued until it
        // is stopped or faded out.
        if (st.wrapMode == AnimationWrapMode::Loop || st.speed == 0) return false;
        // This is the time left in seconds at the clip's speed, counted towards 0 when it runs
        // backwards. Length 2, time 1.5 and speed 2 leave 0.25 seconds, so a follower with a fade
        // of 0.3 may start now and overlap the end.
        const float remaining = st.speed > 0 ? (st.length() - st.time) / st.speed : st.time / -st.speed;
        if (remaining > lead) return false;
    }
    return true;
}

void Animation::startQueued() {
    while (!queue_.empty()) {
        Queued next = queue_.front();
        // Only the front entry is tested, so the clips behind it wait too and the order of the
        // queue is kept.
        if (next.mode == QueueMode::CompleteOthers && !othersComplete(*next.state, next.fadeLength)) return;
        queue_.erase(queue_.begin());
        // Starting a queued clip fades out the others but keeps the rest of the queue.
        std::vector<Queued> rest;
        // The remaining entries are set aside because both play and crossFade clear the queue.
        rest.swap(queue_);
        if (!next.state->enabled) next.state->time = 0;
        if (next.fadeLength > 0) {
            crossFade(next.state->name(), next.fadeLength);
        } else {
            play(next.state->name());
        }
        queue_ = std::move(rest);
    }
}

void Animation::advanceStates(float dt) {
    for (auto& s : states_) {
        AnimationState& st = *s;
        if (!st.enabled) continue;
        st.time += dt * st.speed;
        const float length = st.length();
        switch (st.wrapMode) {
            case AnimationWrapMode::Loop:
                // With length 2, a time of 5 wraps to 1. A time of -0.5 stays negative after fmod
                // and becomes 1.5 by adding the length. Clips of length 0 are left out because
                // fmod by zero gives no number.
                if (length > 0 && (st.time >= length || st.time < 0)) {
                    st.time = std::fmod(st.time, length);
                    if (st.time < 0) st.time += length;
                }
                break;
            case AnimationWrapMode::Once:
                // Running off either end stops the clip, so one played backwards ends when its
                // time drops below 0. Its weight is cleared too, and it adds nothing to this
                // frame's pose.
                if (st.time >= length || st.time < 0) {
                    st.enabled = false;
                    st.time = 0;
                    st.weight = 0;
                    st.fadeRate_ = 0;
                }
                break;
            case AnimationWrapMode::ClampForever:
                st.time = std::clamp(st.time, 0.0f, length);
                break;
        }
    }
}

void Animation::advanceFades(float dt) {
    for (auto& s : states_) {
        AnimationState& st = *s;
        if (st.fadeRate_ <= 0) continue;
        st.weight = moveTowards(st.weight, st.fadeTarget_, st.fadeRate_ * dt);
        // The exact comparison works because moveTowards lands on the target instead of stepping
        // past it.
        if (st.weight != st.fadeTarget_) continue;
        st.fadeRate_ = 0;
        // Only a state that was faded out stops here; one that was faded in keeps playing at full
        // weight.
        if (st.stopAfterFade_) {
            st.enabled = false;
            st.time = 0;
            st.stopAfterFade_ = false;
        }
    }
}

void Animation::applyPose() {
    blend_.begin();
    for (const auto& s : states_) {
        const AnimationState& st = *s;
        if (!st.enabled || st.weight <= 0 || !st.clip() || !st.clip()->sampler) continue;
        // The time is limited for sampling only and the state keeps its own value, which a caller
        // may have set outside the clip.
        st.clip()->sampler(std::clamp(st.time, 0.0f, st.length()), scratch_);
        blend_.add(scratch_, st.weight);
    }
    blend_.apply(object(), bones_);
}

}  // namespace vx
