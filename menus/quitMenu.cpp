/*
 * Draws the exit and resume pictures and routes the player's choice. Escape sets quitActive
 * through escCheck, and pause events set resumeActive; while a flag is set, onGui handles its
 * picture in each pass. Both ways of closing call release and clear the flags. Quit asks the
 * rating prompt first and loads the quit scene here only when the prompt declines.
 */
#include "menus/quitMenu.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/Analytics.h"
#include "menus/RateItAutomatic.h"
#include "promo/MoreAppsRedirect.h"
#include "promo/socialNetworks.h"
#include "shell/ScreenReport.h"
#include "shell/loadingActivityIndicator.h"
#include "web/ServerHosts.h"

namespace vx {

quitMenu* quitMenu::find(World& world) {
    SceneObject* object = world.find(kObjectName);
    return object ? object->getComponent<quitMenu>() : nullptr;
}

void quitMenu::createImage() { layout(); }

void quitMenu::RayBanObject() { buildBlocker(); }

bool quitMenu::socialMenuOpen() {
    const socialNetworks* menu = socialNetworks::find(world());
    return menu && menu->socialActive;
}

void quitMenu::update() {
    if (!quitActive && world().input().getKeyDown(Key::Escape) && !doNotCheckKey) startTask(escCheck());
    doNotCheckKey = false;
    faceCamera();
}

Task quitMenu::escCheck() {
    co_await endOfFrame();
    // Tested after the wait, so a social menu or resume picture that opened during the frame keeps
    // the dialog closed.
    if (socialMenuOpen() || resumeActive) co_return;
    quitActive = true;
    ScreenReport::of(world()).shown(kScreen);
    if (rayban) RayBanObject();
    if (timeFreeze) setTimeFreeze = true;
}

void quitMenu::onGui() {
    if (quitActive) dialogGui();
    if (resumeActive) resumeGui();
}

void quitMenu::dialogGui() {
    createImage();
    Gui& gui = drawDialog(imageBackground);
    const bool quit = gui.button(area(8, 68, 80, 56), "quit");
    const bool more = gui.button(area(88, 68, 80, 56), "more");
    const bool cancel = gui.button(area(168, 68, 81, 56), "cancel");
    if (quit) {
        close();
        logQuit("quit_click");
        if (SceneObject* controller = world().find("QuitController")) world().destroy(controller);
        if (RateItAutomatic* rating = RateItAutomatic::find(world()); rating && rating->quitRating()) return;
        startTask(waitLoadScene(0));
    } else if (more) {
        close();
        logQuit("more");
        startTask(getRedirect(VorlaneWeb::ServerHosts::of(world()).windowsAdServer +
                              "/android/ad/quit/more_apps.pl?appquitmenu"));
    } else if (cancel || world().input().getKeyDown(Key::Escape)) {
        close();
        // Makes the next update ignore Escape once; otherwise the press that closed the dialog
        // could open it again.
        doNotCheckKey = true;
        logQuit("cancel");
    } else {
        // Only passes without a choice get here, so a pass that has just closed the dialog does
        // not freeze after the release.
        freeze();
    }
}

void quitMenu::resumeGui() {
    // Nothing is shown while the app is still in the background (a phone runs no GUI pass then):
    // the picture, or the skip that doNotShowResume asks for, belongs to the return.
    if (world().platform().paused()) return;
    createImage();
    Gui& gui = world().gui();
    if (!doNotShowResume) {
        gui.depth = setToFront;
        swallowTouches();
        drawPicture(imageBackgroundResume);
        gui.color = {1, 1, 1, 0.7f};
        ScreenReport::of(world()).shown(kResumeScreen);
    }
    freeze();
    // The skip is used up by one return; the next one shows the picture again.
    if (doNotShowResume) {
        doNotShowResume = false;
        resumeAgain();
        return;
    }
    // A copy of the skin's style, so the faint tint stays with this one button.
    GuiStyle highlight = gui.skin.button;
    highlight.backgroundColor = {1, 1, 1, 0.12f};
    if (gui.button(area(49, 56, 154, 51), " ", highlight)) resumeAgain();
}

void quitMenu::close() {
    release();
    quitActive = false;
    ScreenReport::of(world()).closed(kScreen);
}

void quitMenu::logQuit(const char* value) {
    if (auto* analytics = world().system<Analytics>()) analytics->logEvent("quit", "quit", value);
}

// The argument is ignored: going away and coming back both set resumeActive, and resumeGui holds
// the picture until the app is no longer paused. An open exit dialog takes precedence.
void quitMenu::onApplicationPause(bool) {
    if (socialMenuOpen() || quitActive) return;
    resumeActive = true;
    if (rayban) RayBanObject();
    if (timeFreeze) setTimeFreeze = true;
}

// Clears both modes and reports both screens closed, so onDisable can use it whichever picture was
// open.
void quitMenu::resumeAgain() {
    release();
    resumeActive = false;
    quitActive = false;
    ScreenReport::of(world()).closed(kResumeScreen);
    ScreenReport::of(world()).closed(kScreen);
}

// Hidden (for an advertisement) or unloaded while open, the menu gives back the time scale,
// the blocker and the UI it held: nothing may stay frozen behind a dialog nobody can see.
void quitMenu::onDisable() {
    if (quitActive || resumeActive) resumeAgain();
}

Task quitMenu::waitLoadScene(float time) {
    world().loadSceneAsync(gotoQuitLevel);
    co_await realSeconds(time);
}

Task quitMenu::rateWaitLoadScene(float time) {
    quitActive = false;
    if (loadingActivityIndicator* indicator = loadingActivityIndicator::find(world())) indicator->loadingTimer(time);
    co_await realSeconds(time);
    // Tested after the wait: if several of these tasks run, the first to finish loads the scene
    // and the others stop.
    if (rateDone) co_return;
    rateDone = true;
    world().loadSceneAsync(gotoQuitLevel);
}

Task quitMenu::getRedirect(std::string url) {
    return moreAppsRedirect(world(), std::move(url), "more apps (quit menu)");
}

}  // namespace vx
