#pragma once
// Taps on the chain's UI controls in a test world, where a player's finger would land.
#include <string>

#include "consent/AgeGateScreen.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScrollView.h"
#include "tests/support/TestWorld.h"

namespace VorlaneConsent::test {

inline vx::Rect screenRectOf(const vx::SceneObject& object) {
    const auto* rect = object.getComponent<vx::RectTransform>();
    return rect ? rect->screenRect() : vx::Rect{};
}

// A tap on the middle of the object as the last frame laid it out.
inline void tapOn(vx::test::TestWorld& w, const vx::SceneObject& object) {
    const vx::Rect r = screenRectOf(object);
    w.tap({r.x + r.width / 2, r.y + r.height / 2});
}

// Scrolls the year list until the year's cell is in the middle of the list, then taps it.
inline void chooseYear(vx::test::TestWorld& w, const AgeGateScreen& gate, int year) {
    vx::SceneObject* list = gate.panel->findChild("Year List");
    vx::SceneObject* cell = list->findChild("Content/YEAR " + std::to_string(year));
    ASSERT_NE(cell, nullptr) << year;
    auto* view = list->getComponent<vx::UiScrollView>();
    for (int step = 0; step < 3; ++step) {
        const vx::Rect viewport = screenRectOf(*list), r = screenRectOf(*cell);
        view->dragBy((viewport.y + viewport.height / 2) - (r.y + r.height / 2));
        w.runFrames(1);
    }
    tapOn(w, *cell);
}

}  // namespace VorlaneConsent::test
