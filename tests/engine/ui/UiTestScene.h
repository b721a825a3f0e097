#pragma once
// Builders for small UI scenes in a test world: canvases, pinned boxes, buttons.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiInputReceiver.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace vx::test {

inline UiSystem& addUi(TestWorld& w, bool withDispatcher = true) {
    UiSystem& ui = w->addSystem(std::make_unique<UiSystem>());
    if (withDispatcher) w->createObject("UI Dispatcher").addComponent<UiInputDispatcher>();
    return ui;
}

inline Canvas& makeCanvas(TestWorld& w, const std::string& name, int sortingOrder) {
    SceneObject& o = w->createObject(name);
    Canvas& canvas = o.addComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    o.addComponent<UiInputReceiver>();
    return canvas;
}

// A box pinned by its top-left corner at (x, y) of the parent, in canvas units.
inline SceneObject& makeBox(TestWorld& w, SceneObject& parent, const std::string& name, Rect r) {
    SceneObject& o = w->createObject(name, &parent);
    o.addComponent<RectTransform>().setPinned({0, 0}, {r.x, r.y}, {r.width, r.height});
    return o;
}

inline UiButton& makeButton(TestWorld& w, SceneObject& parent, const std::string& name, Rect r, int& clicks) {
    SceneObject& o = makeBox(w, parent, name, r);
    o.addComponent<UiImage>();
    UiButton& b = o.addComponent<UiButton>();
    b.onClick.add([&clicks] { ++clicks; });
    return b;
}

}  // namespace vx::test
