#pragma once
// Touch, key and accelerometer state for one frame. Platform events (and scripted input) are
// queued as they arrive and applied at the start of the next frame, one phase change per
// finger per frame, so a tap always shows a Began frame and an Ended frame.
// Touch positions are pixels with the origin at the bottom-left (y upwards).
//
// Native views over the app (banner views, a full-screen advertisement) take the touches that
// begin on them, as a phone's views do: those fingers show in nativeTouches() for their whole
// life and never in touches(), so nothing under such a view sees them.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace vx {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint8_t {
    None, Escape, Space, Return, UpArrow, DownArrow, LeftArrow, RightArrow,
    A, D, S, W, Q, E, C, F1, F2, Menu, Count
};

std::string_view keyName(Key key);
Key keyFromName(std::string_view name);  // Key::None when unknown

enum class InputEventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Acceleration };

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerDown;
    int fingerId = 0;
    Vec2 position;
    Key key = Key::None;
    Vec3 acceleration;
};

class Input {
public:
    // Queue side, fed by the window, by scripts and by tests.
    void push(const InputEvent& e) { queue_.push_back(e); }
    void pointerDown(int finger, Vec2 pos) { push({InputEventKind::PointerDown, finger, pos, Key::None, {}}); }
    void pointerMove(int finger, Vec2 pos) { push({InputEventKind::PointerMove, finger, pos, Key::None, {}}); }
    void pointerUp(int finger, Vec2 pos) { push({InputEventKind::PointerUp, finger, pos, Key::None, {}}); }
    void keyDown(Key k) { push({InputEventKind::KeyDown, 0, {}, k, {}}); }
    void keyUp(Key k) { push({InputEventKind::KeyUp, 0, {}, k, {}}); }
    void setAcceleration(Vec3 a) { push({InputEventKind::Acceleration, 0, {}, Key::None, a}); }

    // Frame side: turns the queued events into this frame's state.
    void beginFrame(float deltaTime);
    // Everything applied this frame, in order (for recording).
    const std::vector<InputEvent>& appliedThisFrame() const { return applied_; }

    // Where native views sit (touch pixels, y upwards); touches beginning there from the next
    // frame on are theirs.
    void setNativeRegions(const std::vector<Rect>& regions) { nativeRegions_.assign(regions.begin(), regions.end()); }
    const std::vector<Touch>& nativeTouches() const { return nativeTouches_; }

    // What components read.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return down_[idx(k)]; }
    bool getKeyUp(Key k) const { return up_[idx(k)]; }
    Vec3 acceleration() const { return acceleration_; }

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    Touch* findTouch(int finger);
    bool apply(const InputEvent& e, std::vector<int>& changedFingers);
    bool onNativeView(Vec2 position) const;

    std::vector<InputEvent> queue_, carry_, applied_;
    std::vector<Touch> touches_, nativeTouches_;
    std::vector<Rect> nativeRegions_;
    std::vector<int> changed_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    Vec3 acceleration_{0, 0, -1};
};

}  // namespace vx
