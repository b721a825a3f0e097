/*
 * Plays at most one queued touch a frame; once the queue is empty and the pause has run out, it
 * looks at the screen and queues the next answer. The answer methods are tried in the order page,
 * gate, consent, and the first to return true ends the frame's search. They queue touches through
 * tap and drag and set the next time with wait, so the screen is judged again only after the
 * earlier touches have gone out.
 */
#include "bridge/ChainAutopilot.h"

#include <algorithm>
#include <string>

#include "bridge/CallJavaBridge.h"
#include "consent/VLGDPR.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "shell/ScreenReport.h"

namespace VorlaneBridge {
namespace {

constexpr int kDragSteps = 12;

vx::Vec2 centre(vx::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Where the object was laid out in the last frame; empty while it is hidden.
vx::Rect shownRect(const vx::SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return {};
    const auto* rect = object->getComponent<vx::RectTransform>();
    return rect ? rect->screenRect() : vx::Rect{};
}

// Only the vertical extent counts, since the list scrolls that way; the width test rejects the
// empty rect of a hidden object.
bool inside(vx::Rect inner, vx::Rect outer) {
    return inner.width > 0 && inner.y >= outer.y && inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

void ChainAutopilot::update() {
    vx::World& w = world();
    if (!touches_.empty()) {
        const Touch t = touches_.front();
        touches_.pop_front();
        // Queued touches count y downwards and the pointer calls get it flipped: with a screen
        // height of 1920, a touch at y 300 goes in as 1620.
        const vx::Vec2 at{t.at.x, static_cast<float>(w.platform().screenHeight) - t.at.y};
        if (t.phase == Phase::Down) w.input().pointerDown(0, at);
        else if (t.phase == Phase::Move) w.input().pointerMove(0, at);
        else w.input().pointerUp(0, at);
        // Leaving after one touch puts a tap's down and up in different frames.
        return;
    }
    if (w.time().timeAsDouble() < nextAnswerAt_) return;
    if (answerPage() || answerGate() || answerConsent()) return;
}

bool ChainAutopilot::answerPage() {
    if (!bridge) return false;
    const auto& entries = vx::ScreenReport::of(world()).entries();
    // Searches from the newest entry back, so a page shown more than once is matched by its latest
    // entry that is still open.
    const auto page = std::find_if(entries.rbegin(), entries.rend(), [](const vx::ScreenReport::Entry& e) {
        return !e.closed && (e.screen == "preroll" || e.screen == "postroll");
    });
    if (page == entries.rend()) return false;
    // The page gets a look before it is closed.
    if (world().time().timeAsDouble() < page->shown + kPageLook) return true;
    // The close button is found by its texture among the things being drawn. The null test keeps
    // untextured commands from matching an exitButton that is not set.
    for (const vx::GuiCommand& c : world().gui().displayList()) {
        if (!c.texture || c.texture != bridge->exitButton) continue;
        tap(c.rect);
        wait(kPause);
        return true;
    }
    return false;
}

bool ChainAutopilot::answerGate() {
    if (!gate || !gate->activeInHierarchy()) return false;
    vx::SceneObject* list = gate->findChild("Year List");
    vx::SceneObject* cell = gate->findChild("Year List/Content/YEAR " + std::to_string(birthYear));
    vx::SceneObject* play = gate->findChild("Play Button");
    const vx::Rect viewport = shownRect(list), cellRect = shownRect(cell);
    // An empty rect also stands for a missing object, so getting past this test proves that cell
    // is not null for the next line.
    if (viewport.height <= 0 || cellRect.height <= 0) return false;
    const auto* image = cell->getComponent<vx::UiImage>();
    // The chosen year is told by its cell's colour, red 0 and blue 1. A white cell has red 1 and
    // does not count.
    const bool chosen = image && image->color.r == 0 && image->color.b == 1;
    if (chosen && shownRect(play).width > 0) {
        tap(shownRect(play));
        wait(kPause);
        return true;
    }
    if (!inside(cellRect, viewport)) {
        // The finger moves the list by at most most of its height at a time, inside it.
        const float middle = viewport.y + viewport.height / 2;
        const float reach = viewport.height * 0.4f;
        // For a viewport at y 400 with height 1000, middle is 900 and reach 400. A cell centred at
        // 2000 gives -1100, clamped to -400, so the finger goes from 1100 up to 700, and later
        // drags cover the rest.
        const float distance = std::clamp(middle - centre(cellRect).y, -reach, reach);
        const float x = viewport.x + viewport.width / 2;
        drag({x, middle - distance / 2}, {x, middle + distance / 2});
        wait(kDragPause);
        return true;
    }
    tap(cellRect);
    wait(kPause);
    return true;
}

bool ChainAutopilot::answerConsent() {
    if (!consent || !consent->object().activeInHierarchy()) return false;
    const bool ticked = consent->AcceptedButton && consent->AcceptedButton->object().activeInHierarchy();
    const vx::Ref<vx::UiButton>& control = ticked ? consent->confirmControl : consent->acceptControl;
    if (!control) return false;
    const vx::Rect target = shownRect(&control->object());
    if (target.width <= 0) return false;
    tap(target);
    wait(kPause);
    return true;
}

void ChainAutopilot::tap(vx::Rect target) {
    const vx::Vec2 at = centre(target);
    touches_.push_back({Phase::Down, at});
    touches_.push_back({Phase::Up, at});
}

void ChainAutopilot::drag(vx::Vec2 from, vx::Vec2 to) {
    touches_.push_back({Phase::Down, from});
    // Starts at 1 because the down touch already sits at the start; the last step has t = 1, so
    // the finger is at the end point before it lifts.
    for (int i = 1; i <= kDragSteps; ++i) {
        const float t = static_cast<float>(i) / kDragSteps;
        touches_.push_back({Phase::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
    touches_.push_back({Phase::Up, to});
}

// The pause counts from queuing, not from the last touch, so a long drag can outlast it.
void ChainAutopilot::wait(float seconds) { nextAnswerAt_ = world().time().timeAsDouble() + seconds; }

}  // namespace VorlaneBridge
