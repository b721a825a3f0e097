/*
 * Turns queued events into the touch and key state of one frame. beginFrame() first ages the last
 * frame's state, then offers the queue to apply() in order. An event that apply() refuses waits in
 * carry_, which becomes the queue for the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace vx {

namespace {
// Indexed by the value of Key, so the names must stand in the order of the enum.
constexpr std::string_view kKeyNames[] = {"none", "escape", "space", "return", "up", "down", "left", "right",
                                          "a", "d", "s", "w", "q", "e", "c", "f1", "f2", "menu"};
// Catches a key added without a name, but not names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::string_view keyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

Key keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

// Searches both lists, since a finger stays in the one it began in. The pointer is good only until
// that list changes.
Touch* Input::findTouch(int finger) {
    for (std::vector<Touch>* list : {&touches_, &nativeTouches_})
        for (Touch& t : *list)
            if (t.fingerId == finger) return &t;
    return nullptr;
}

bool Input::onNativeView(Vec2 position) const {
    return std::any_of(nativeRegions_.begin(), nativeRegions_.end(), [&](const Rect& r) { return r.contains(position); });
}

void Input::beginFrame(float deltaTime) {
    // Touches that ended last frame are gone; the rest start the frame stationary.
    for (std::vector<Touch>* list : {&touches_, &nativeTouches_}) {
        std::erase_if(*list, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (Touch& t : *list) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
            t.deltaTime = deltaTime;
        }
    }
    // Only the press and release edges last one frame; held_ carries over.
    down_.fill(false);
    up_.fill(false);
    applied_.clear();
    changed_.clear();

    carry_.clear();
    for (const InputEvent& e : queue_) {
        // A finger that began or ended this frame keeps its later events for the next one;
        // once one event of a finger is carried, all its later events are carried too.
        // The same holds for a key.
        bool isPointer = e.kind <= InputEventKind::PointerUp;
        bool isKey = e.kind == InputEventKind::KeyDown || e.kind == InputEventKind::KeyUp;
        // With down, up, down of one key queued, the first down applies and the up is refused.
        // Without this check the second down would apply ahead of that up, and the key would end
        // up released. With it, the three take effect in three successive frames.
        bool blocked = std::any_of(carry_.begin(), carry_.end(), [&](const InputEvent& c) {
            bool cPointer = c.kind <= InputEventKind::PointerUp;
            bool cKey = c.kind == InputEventKind::KeyDown || c.kind == InputEventKind::KeyUp;
            return (isPointer && cPointer && c.fingerId == e.fingerId) || (isKey && cKey && c.key == e.key);
        });
        if (blocked || !apply(e, changed_)) carry_.push_back(e);
        else applied_.push_back(e);
    }
    queue_.swap(carry_);
}

// Returns false when the event must wait for a later frame; true also covers events that are
// dropped, such as a move of an unknown finger.
bool Input::apply(const InputEvent& e, std::vector<int>& changed) {
    bool fingerChanged = std::find(changed.begin(), changed.end(), e.fingerId) != changed.end();
    switch (e.kind) {
    case InputEventKind::PointerDown: {
        if (fingerChanged) return false;
        Touch* t = findTouch(e.fingerId);
        if (t) return true;  // already down: nothing new
        (onNativeView(e.position) ? nativeTouches_ : touches_).push_back({e.fingerId, e.position, {}, 0, TouchPhase::Began});
        changed.push_back(e.fingerId);
        return true;
    }
    case InputEventKind::PointerMove: {
        Touch* t = findTouch(e.fingerId);
        if (!t) return true;
        if (t->phase == TouchPhase::Ended) return false;
        // Several moves in a frame add up: from x = 10 to 13 to 15 gives a delta of 5.
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        // A touch that began this frame stays Began even if it has moved.
        if (t->phase == TouchPhase::Stationary && !(t->deltaPosition == Vec2{})) t->phase = TouchPhase::Moved;
        return true;
    }
    case InputEventKind::PointerUp: {
        Touch* t = findTouch(e.fingerId);
        if (!t) return true;
        if (fingerChanged) return false;
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        t->phase = TouchPhase::Ended;
        changed.push_back(e.fingerId);
        return true;
    }
    case InputEventKind::KeyDown:
        if (up_[idx(e.key)]) return false;
        // Repeated downs of a held key raise no new edge.
        if (!held_[idx(e.key)]) down_[idx(e.key)] = true;
        held_[idx(e.key)] = true;
        return true;
    case InputEventKind::KeyUp:
        if (down_[idx(e.key)]) return false;  // pressed this frame: release next frame
        if (held_[idx(e.key)]) up_[idx(e.key)] = true;
        held_[idx(e.key)] = false;
        return true;
    case InputEventKind::Acceleration:
        acceleration_ = e.acceleration;
        return true;
    }
    return true;
}

}  // namespace vx
