#pragma once
// Routes the first touch to the UI (and follows that finger until it lifts): press on Began to the front-most control under it (of the
// front-most listening canvas), click on Ended when still over the same control, drags to the
// nearest scroll view or scroll bar, focus to input fields.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace vx {

class Input;
class SceneObject;
class UiButton;
class UiInputDispatcher;
class UiInputField;
class UiScrollView;
class UiScrollbar;
class UiTree;
struct UiNode;

class UiPointerRouter {
public:
    void route(const Input& input, int screenHeight, const UiTree& tree, UiInputDispatcher& dispatcher);
    void reset();
    // A touch is being followed (its press or drag is under way).
    bool busy() const { return active_; }

private:
    struct Target {
        Ref<UiButton> button;
        Ref<UiInputField> field;
        Ref<UiScrollbar> scrollbar;
        Ref<UiScrollView> scrollView;
        Rect scrollbarRect;
        bool hit = false;
    };
    static Target targetAt(Vec2 p, const UiTree& tree);
    void begin(Vec2 p, const UiTree& tree, UiInputDispatcher& dispatcher);
    void move(Vec2 p);
    void end(Vec2 p, const UiTree& tree, UiInputDispatcher& dispatcher);

    Target pressed_;
    int finger_ = 0;
    Vec2 pressPoint_, lastPoint_;
    bool active_ = false;
    bool dragging_ = false;
};

}  // namespace vx
