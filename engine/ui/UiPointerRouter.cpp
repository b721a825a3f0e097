/*
 * Turns one finger's touch into presses, clicks, drags and focus changes. route() picks the touch
 * and passes its phase to begin(), move() or end(); begin() stores what lies under the finger in
 * pressed_, and the later steps act on that stored target rather than on whatever the finger
 * passes over. Only end() searches the tree again, to compare the release with the press. reset()
 * returns everything to idle.
 */
#include "engine/ui/UiPointerRouter.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiScrollbar.h"
#include "engine/ui/UiTree.h"

namespace vx {

namespace {

template <class T>
T* enabledComponent(const SceneObject& o) {
    // A disabled control counts as absent, so the search in targetAt() goes on to the parents.
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// An object takes touches when it shows a raycast target or is a control itself.
bool takesTouches(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<const UiGraphic*>(c.get())) {
            if (g->raycastTarget) return true;
        } else if (dynamic_cast<const UiButton*>(c.get()) || dynamic_cast<const UiInputField*>(c.get()) ||
                   dynamic_cast<const UiScrollbar*>(c.get()) || dynamic_cast<const UiScrollView*>(c.get())) {
            return true;
        }
    }
    return false;
}

}  // namespace

UiPointerRouter::Target UiPointerRouter::targetAt(Vec2 p, const UiTree& tree) {
    const auto& nodes = tree.nodes();
    // Walked from the back, so the last node that qualifies takes the touch and earlier ones are
    // not asked.
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& node = nodes[i];
        // Both tests are needed: a list row scrolled out of its viewport still has a rectangle,
        // but its clip no longer contains the point.
        if (!node.listening || !node.clip.contains(p) || !node.rect.contains(p)) continue;
        if (!takesTouches(*node.object)) continue;
        // The hit goes to the nearest control on the object or above it in its canvas.
        Target t;
        t.hit = true;
        bool haveControl = false;
        // Stopping at the canvas object's parent keeps the canvas object itself in the search.
        const SceneObject* stop = node.canvas->object().parent();
        for (const SceneObject* o = node.object; o && o != stop; o = o->parent()) {
            // Control and scroll view are looked up independently, so a button inside a list
            // yields both and its press can still become a drag. On one object a button goes
            // before a field, and a field before a scroll bar.
            if (!haveControl) {
                if (auto* b = enabledComponent<UiButton>(*o)) t.button = ref(b), haveControl = true;
                else if (auto* f = enabledComponent<UiInputField>(*o)) t.field = ref(f), haveControl = true;
                else if (auto* s = enabledComponent<UiScrollbar>(*o)) {
                    t.scrollbar = ref(s);
                    const auto* rt = o->getComponent<RectTransform>();
                    t.scrollbarRect = rt ? rt->screenRect() : node.rect;
                    haveControl = true;
                }
            }
            if (!t.scrollView) {
                if (auto* v = enabledComponent<UiScrollView>(*o)) t.scrollView = ref(v);
            }
        }
        return t;
    }
    return {};
}

void UiPointerRouter::route(const Input& input, int screenHeight, const UiTree& tree, UiInputDispatcher& dispatcher) {
    const Touch* followed = nullptr;
    if (active_) {
        for (const Touch& t : input.touches())
            if (t.fingerId == finger_) followed = &t;
        // The finger vanished without Ended or Canceled; without this the button would stay
        // pressed and the router busy.
        if (!followed) reset();
    }
    // Only the first touch, in its Began phase, starts a press; fingers landing while another is
    // followed are ignored.
    if (!followed && input.touchCount() > 0 && input.getTouch(0).phase == TouchPhase::Began)
        followed = &input.getTouch(0);
    if (!followed) return;
    const Touch& touch = *followed;
    // Touch y runs upwards, the tree's rectangles downwards: 700 on an 800 pixel high screen
    // becomes 100.
    Vec2 p{touch.position.x, static_cast<float>(screenHeight) - touch.position.y};
    switch (touch.phase) {
        case TouchPhase::Began:
            finger_ = touch.fingerId;
            begin(p, tree, dispatcher);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: move(p); break;
        case TouchPhase::Ended:
            // The last movement counts too: it may pass the drag threshold, and then end() does
            // not click.
            move(p);
            end(p, tree, dispatcher);
            break;
        case TouchPhase::Canceled: reset(); break;
    }
}

void UiPointerRouter::reset() {
    if (UiButton* b = pressed_.button.get()) b->setPressed(false);
    pressed_ = {};
    active_ = false;
    dragging_ = false;
}

void UiPointerRouter::begin(Vec2 p, const UiTree& tree, UiInputDispatcher& dispatcher) {
    reset();
    pressed_ = targetAt(p, tree);
    // A press anywhere but on the focused field ends its editing.
    if (dispatcher.focusedField() && pressed_.field.get() != dispatcher.focusedField()) dispatcher.clearFocus();
    // A hit without any control still goes on to be followed; a miss leaves the router idle, so
    // later moves of that finger do nothing.
    if (!pressed_.hit) return;
    active_ = true;
    pressPoint_ = lastPoint_ = p;
    if (UiButton* b = pressed_.button.get(); b && b->interactable) b->setPressed(true);
    if (UiScrollbar* s = pressed_.scrollbar.get(); s && s->interactable) s->setValue(s->valueAt(p.y, pressed_.scrollbarRect));
}

void UiPointerRouter::move(Vec2 p) {
    if (!active_) return;
    // A scroll bar under the press takes the movement, even when a scroll view encloses it.
    if (UiScrollbar* s = pressed_.scrollbar.get()) {
        if (s->interactable) s->setValue(s->valueAt(p.y, pressed_.scrollbarRect));
    } else if (UiScrollView* view = pressed_.scrollView.get()) {
        if (!dragging_ && std::fabs(p.y - pressPoint_.y) > view->dragThreshold) {
            // From here the touch scrolls and no longer clicks; the content follows the finger
            // from where it was pressed.
            dragging_ = true;
            if (UiButton* b = pressed_.button.get()) b->setPressed(false);
            // Gives back the distance spent reaching the threshold: pressed at 100 with threshold
            // 10, then at 106 and 112, the first dragBy() gets 12, not 6.
            lastPoint_ = pressPoint_;
        }
        if (dragging_) view->dragBy(p.y - lastPoint_.y);
    }
    lastPoint_ = p;
}

void UiPointerRouter::end(Vec2 p, const UiTree& tree, UiInputDispatcher& dispatcher) {
    if (!active_ || dragging_) {
        reset();
        return;
    }
    Target release = targetAt(p, tree);
    // Copied out because reset() empties pressed_. Resetting before click() means the handlers
    // find the router idle and the button no longer pressed.
    Ref<UiButton> button = pressed_.button;
    Ref<UiInputField> field = pressed_.field;
    reset();
    if (button && release.button == button) button->click();
    if (UiInputField* f = field.get(); f && f->interactable && release.field == field) dispatcher.focus(f);
}

}  // namespace vx
