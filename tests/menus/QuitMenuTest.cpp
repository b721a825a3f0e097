/*
 * Drives the quit menu with key presses and taps, in a world that also holds a 2D button, a
 * full-screen GUI button and a camera, so that input leaking past the menu is noticed. The Back
 * key opens the menu and a return from the background opens the resume picture; both stop game
 * time until they are closed. What is open is read from ScreenReport. Tap positions on the menu
 * are given in its own coordinates, which area() turns into screen ones, and a few frames are run
 * after a key press before the result is checked.
 */
#include "menus/quitMenu.h"

#include <gtest/gtest.h>

#include "consent/ScreenBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Raycast.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInputReceiver.h"
#include "engine/ui/UiSystem.h"
#include "promo/socialNetworks.h"
#include "shell/ScreenReport.h"
#include "tests/web/WebFixture.h"

namespace VorlaneWeb::test {
namespace {

// A full-screen button of the immediate-mode GUI behind the dialog, as the game's title is.
class GuiBehind : public vx::Component {
public:
    int clicks = 0;
    // Covers the whole screen, so a tap that gets past the menu raises the count wherever it
    // lands.
    void onGui() override {
        vx::Gui& gui = world().gui();
        if (gui.button({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())}, "title"))
            ++clicks;
    }
};

class QuitMenuTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        ServerHosts::of(w_.world()).windowsAdServer = server_->url();
        w_->addSystem(std::make_unique<vx::UiSystem>());
        // The position in this list is the scene number: quit is 1, the value given to
        // gotoQuitLevel below. Its builder just sets a flag, which is how a test sees that the
        // scene was loaded.
        w_->setBuildList({{"menu", [](vx::World&) {}}, {"quit", [this](vx::World&) { quitLoaded_ = true; }}});
        VorlaneConsent::ensureUiDispatcher(w_.world());
        w_->createObject("Main Camera").addComponent<vx::Camera>();
        vx::SceneObject& canvas = VorlaneConsent::screenCanvas(w_.world(), "Menu", 0);
        // On a screen of 540 by 960 the anchor (0.1, 0.05) is the point (54, 48), which the first
        // test taps.
        vx::SceneObject& button = VorlaneConsent::pinnedNode(w_.world(), "Button", canvas, {0.1f, 0.05f}, {100, 100});
        VorlaneConsent::addImage(button, nullptr);
        VorlaneConsent::addClick(button, [this] { ++uiClicks_; });
        behind_ = &w_->createObject("Title").addComponent<GuiBehind>();
        menu_ = &w_->createObject(std::string(vx::quitMenu::kObjectName)).addComponent<vx::quitMenu>();
        menu_->imageBackground = std::make_shared<vx::Texture>(500, 260);
        menu_->imageBackgroundResume = std::make_shared<vx::Texture>(500, 260);
        menu_->Middle = true;
        menu_->rayban = true;
        menu_->gotoQuitLevel = 1;
        w_.runFrames(2);
    }

    void tapArea(float x, float y, float width, float height) {
        const vx::Rect r = menu_->area(x, y, width, height);
        w_.tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    void openMenu() {
        w_.pressKey(vx::Key::Escape);
        w_.runFrames(2);
        ASSERT_TRUE(vx::ScreenReport::of(w_.world()).isOpen(vx::quitMenu::kScreen));
    }
    // all_of is true for an empty list, so having no receivers at all is ruled out first.
    bool uiListening() {
        std::vector<vx::UiInputReceiver*> receivers;
        w_->findObjectsOfType(receivers);
        return !receivers.empty() && std::all_of(receivers.begin(), receivers.end(), [](auto* r) { return r->enabled(); });
    }
    // Shoots a ray of length 100 through the middle of the view and gives the collider it meets,
    // or null when it meets none.
    vx::BoxCollider* underTheCentre() {
        vx::Camera* camera = vx::Camera::main(w_.world());
        auto hit = vx::raycast(w_.world(), vx::viewportPointToRay(*camera, {0.5f, 0.5f}, 540.0f / 960.0f), 100);
        return hit ? hit->collider : nullptr;
    }

    vx::quitMenu* menu_ = nullptr;
    GuiBehind* behind_ = nullptr;
    int uiClicks_ = 0;
    bool quitLoaded_ = false;
};

TEST_F(QuitMenuTest, BackOpensAMenuThatFreezesBlocksAndDeafensUntilCancelled) {
    // A 3D object under the centre of the screen, where the game's pickable objects are.
    vx::SceneObject& box = w_->createObject("Box");
    box.setPosition({0, 0, 20});
    box.addComponent<vx::BoxCollider>();
    openMenu();
    EXPECT_EQ(w_->time().timeScale, 0);
    ASSERT_NE(underTheCentre(), nullptr);
    // The box is still there at z = 20, so the blocker has to lie in front of it to be hit first.
    EXPECT_EQ(underTheCentre()->object().name(), vx::quitMenu::kBlockerName);
    EXPECT_FALSE(uiListening());
    w_.tap({54, 48});   // the UI button
    w_.tap({270, 900});  // the title, beside the picture
    EXPECT_EQ(uiClicks_, 0);
    EXPECT_EQ(behind_->clicks, 0);
    EXPECT_TRUE(vx::ScreenReport::of(w_.world()).isOpen(vx::quitMenu::kScreen));

    tapArea(168, 68, 81, 56);  // cancel
    w_.runFrames(2);
    EXPECT_FALSE(vx::ScreenReport::of(w_.world()).isOpen(vx::quitMenu::kScreen));
    EXPECT_EQ(w_->time().timeScale, 1);
    EXPECT_EQ(underTheCentre(), box.getComponent<vx::BoxCollider>());
    EXPECT_TRUE(uiListening());
    // The title button also lies under the cancel button, so this shows that the cancelling tap
    // was not passed on.
    EXPECT_EQ(behind_->clicks, 0);
    w_.tap({54, 48});
    EXPECT_EQ(uiClicks_, 1);
    EXPECT_FALSE(quitLoaded_);
}

TEST_F(QuitMenuTest, QuitLoadsTheQuitSceneAndMoreAppsOpensTheServersAddress) {
    openMenu();
    tapArea(88, 68, 80, 56);  // more apps
    // The address comes from the server, hence the wait.
    ASSERT_TRUE(runPacedUntil([&] { return !w_->platform().openedUrls.empty(); }));
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://search?q=pub:Test"});
    EXPECT_FALSE(vx::ScreenReport::of(w_.world()).isOpen(vx::quitMenu::kScreen));
    EXPECT_EQ(w_->time().timeScale, 1);

    openMenu();
    tapArea(8, 68, 80, 56);  // quit
    EXPECT_TRUE(w_.runUntil([&] { return quitLoaded_; }, 2));
}

TEST_F(QuitMenuTest, BackIsIgnoredWhileTheSocialMenuIsOpen) {
    w_->createObject(std::string(vx::socialNetworks::kObjectName)).addComponent<vx::socialNetworks>().socialActive = true;
    w_.pressKey(vx::Key::Escape);
    w_.runFrames(3);
    EXPECT_FALSE(menu_->quitActive);
    EXPECT_FALSE(vx::ScreenReport::of(w_.world()).isOpen(vx::quitMenu::kScreen));
}

TEST_F(QuitMenuTest, BackFromTheBackgroundShowsTheResumePictureUnlessAskedNotTo) {
    w_->platform().setPaused(true);
    w_.runFrames(3);
    EXPECT_FALSE(vx::ScreenReport::of(w_.world()).isOpen(vx::quitMenu::kResumeScreen));
    w_->platform().setPaused(false);
    w_.runFrames(2);
    vx::ScreenReport& screens = vx::ScreenReport::of(w_.world());
    EXPECT_TRUE(screens.isOpen(vx::quitMenu::kResumeScreen));
    EXPECT_EQ(w_->time().timeScale, 0);
    w_.tap({270, 900});
    EXPECT_EQ(behind_->clicks, 0);
    tapArea(49, 56, 154, 51);
    w_.runFrames(1);
    EXPECT_FALSE(screens.isOpen(vx::quitMenu::kResumeScreen));
    EXPECT_EQ(w_->time().timeScale, 1);

    // Back from an advertisement: frames went on while the app was away, the skip still holds.
    menu_->doNotShowResume = true;
    w_->platform().setPaused(true);
    w_.runFrames(3);
    w_->platform().setPaused(false);
    w_.runFrames(3);
    // Entries stay in the report after a screen is closed, so the count of 1 is the resume picture
    // from above and shows that no second one was opened.
    EXPECT_EQ(screens.entries().size(), 1u);
    EXPECT_FALSE(menu_->resumeActive);
    // The skip holds for one return: the flag is cleared by it.
    EXPECT_FALSE(menu_->doNotShowResume);
    EXPECT_EQ(w_->time().timeScale, 1);
}

}  // namespace
}  // namespace VorlaneWeb::test
