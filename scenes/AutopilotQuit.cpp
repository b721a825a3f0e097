/*
 * Plays the quit sequence as a small state machine driven by update(). Each move starts a press
 * and records it in release_; the following update() lets it go and does nothing else. After that,
 * once startAt and the pause have passed, nextStep() asks ScreenReport which screen is open and
 * picks the next move from that, so no script position is kept beyond backPressed_.
 */
#include "scenes/AutopilotQuit.h"

#include "bridge/CallJavaBridge.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "menus/RateItAutomatic.h"
#include "menus/RateItNow.h"
#include "menus/quitMenu.h"
#include "shell/ScreenReport.h"

namespace vx::scenes {

namespace {

constexpr double kStepPause = 0.5;

// Null for a missing parent, an unknown path or a hidden child; tapObject() turns that into "no
// step taken".
SceneObject* activeChild(const Ref<SceneObject>& parent, std::string_view path) {
    SceneObject* child = parent ? parent->findChild(path) : nullptr;
    return child && child->activeInHierarchy() ? child : nullptr;
}

}  // namespace

void AutopilotQuit::awake() { world().dontDestroyOnLoad(object()); }

void AutopilotQuit::update() {
    Input& input = world().input();
    if (release_ == Release::Back) input.keyUp(Key::Escape);
    if (release_ == Release::Touch) input.pointerUp(0, touch_);
    if (release_ != Release::None) {
        release_ = Release::None;
        // Press and release stay in separate frames, and a new press cannot start in the frame
        // that ends the last one.
        return;
    }
    const double now = world().time().realtimeAsDouble();
    if (now < startAt || now < nextAt_) return;
    // The pause follows only a step that did something; otherwise nextStep() is asked again on the
    // next frame, which is how it waits for a dialog to appear.
    if (nextStep()) nextAt_ = now + kStepPause;
}

// One tap on the dialog in front, or Back when none is open yet.
bool AutopilotQuit::nextStep() {
    // The order of these checks decides which screen gets the tap when several are open: the first
    // match wins and the quit menu comes last.
    ScreenReport& screens = ScreenReport::of(world());
    if (screens.isOpen(RateItNow::kScreen)) {
        RateItNow* dialog = RateItNow::find(world());
        if (!dialog) return false;
        if (dialog->okButton && dialog->okButton->activeInHierarchy()) return tapObject(dialog->okButton.get());
        return tapObject(activeChild(dialog->myPanel, "Card/Stars/Star 4"));
    }
    if (screens.isOpen(RateItAutomatic::kScreen)) {
        RateItAutomatic* prompt = RateItAutomatic::find(world());
        if (!prompt) return false;
        if (SceneObject* yes = activeChild(prompt->startPicturePanel, "Yes Button")) return tapObject(yes);
        // OK is tried before the stars, so once it shows, the rating is not tapped again.
        if (SceneObject* ok = activeChild(prompt->endPicturePanel, "OK Button")) return tapObject(ok);
        return tapObject(activeChild(prompt->endPicturePanel, "Stars/Star 3"));
    }
    if (screens.isOpen("postroll")) {
        auto* bridge = world().findObjectOfType<VorlaneBridge::CallJavaBridge>();
        if (!bridge) return false;
        const float p = bridge->myProportion;
        // The point lies 11 scaled units in from the top right corner: at width 1080 and
        // proportion 2 it is (1058, 22).
        tap({static_cast<float>(bridge->screenWidth) - 11 * p, 11 * p});
        return true;
    }
    if (screens.isOpen(quitMenu::kScreen)) {
        quitMenu* menu = quitMenu::find(world());
        if (!menu) return false;
        const Rect quit = menu->area(8, 68, 80, 56);
        tap({quit.x + quit.width / 2, quit.y + quit.height / 2});
        return true;
    }
    // Back goes out once only. Until the menu is reported open, later calls end here instead of
    // pressing again.
    if (backPressed_ || !quitMenu::find(world())) return false;
    backPressed_ = true;
    world().input().keyDown(Key::Escape);
    release_ = Release::Back;
    return true;
}

// Taps the centre of the object's screen rectangle; false for null or an object without a
// RectTransform.
bool AutopilotQuit::tapObject(const SceneObject* object) {
    const auto* rect = object ? object->getComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const Rect r = rect->screenRect();
    tap({r.x + r.width / 2, r.y + r.height / 2});
    return true;
}

// Input counts y from the bottom, so it is flipped: on a screen 1920 high, y 22 becomes 1898. The
// point is kept in touch_ so the release lands where the press did.
void AutopilotQuit::tap(Vec2 topLeftPixels) {
    touch_ = {topLeftPixels.x, static_cast<float>(world().platform().screenHeight) - topLeftPixels.y};
    world().input().pointerDown(0, touch_);
    release_ = Release::Touch;
}

}  // namespace vx::scenes
