/*
 * Drives the social networks dialog by taps and the Back key, next to a quit menu that listens to
 * the same key. Opening it from its icon reports the screen as open and sets the time scale to 0.
 * Each way out has to undo both, whether it opens a page, cancels or comes from Back. The tests
 * also check that one press of Back reaches only one of the two dialogs.
 */
#include "promo/socialNetworks.h"

#include <gtest/gtest.h>

#include "menus/quitMenu.h"
#include "promo/SocialLinks.h"
#include "promo/socialNetworksIcon.h"
#include "shell/ScreenReport.h"
#include "tests/web/WebFixture.h"

namespace VorlaneWeb::test {
namespace {

// The social icon and its dialog in a menu that also has the quit menu.
class SocialNetworksTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        icon_ = &w_->createObject("Social Networks Icon").addComponent<vx::socialNetworksIcon>();
        icon_->facebookIcon = std::make_shared<vx::Texture>(128, 128);
        icon_->RightTop = true;
        icon_->iconSize = 18;
        dialog_ = &w_->createObject(std::string(vx::socialNetworks::kObjectName)).addComponent<vx::socialNetworks>();
        dialog_->imageBackground = std::make_shared<vx::Texture>(500, 260);
        dialog_->Middle = true;
        quit_ = &w_->createObject(std::string(vx::quitMenu::kObjectName)).addComponent<vx::quitMenu>();
        quit_->imageBackground = std::make_shared<vx::Texture>(500, 260);
        // The new components get two frames to start before a test asks for the icon's rectangle
        // or taps it.
        w_.runFrames(2);
    }

    void open() {
        const vx::Rect r = icon_->iconRect();
        w_.tap({r.x + r.width / 2, r.y + r.height / 2});
        w_.runFrames(1);
        ASSERT_TRUE(vx::ScreenReport::of(w_.world()).isOpen(vx::socialNetworks::kScreen));
        ASSERT_EQ(w_->time().timeScale, 0);
    }
    // Takes a rectangle in the dialog's own units, lets the dialog convert it to the screen and
    // taps its centre, so the cases don't depend on screen size or placement.
    void tapArea(float x, float y, float width, float height) {
        const vx::Rect r = dialog_->area(x, y, width, height);
        w_.tap({r.x + r.width / 2, r.y + r.height / 2});
    }

    vx::socialNetworksIcon* icon_ = nullptr;
    vx::socialNetworks* dialog_ = nullptr;
    vx::quitMenu* quit_ = nullptr;
};

TEST_F(SocialNetworksTest, EachAreaOpensItsPageOnceAndClosesTheDialog) {
    const vx::SocialLinks& links = vx::SocialLinks::of(w_.world());
    struct Case {
        float x, y;
        std::string opened;  // empty: cancel
    };
    // The areas are 80 wide and 56 high. The columns start at 8, 88 and 168 and so touch each
    // other, while the rows at 7 and 68 leave a gap of 5.
    const Case cases[] = {
        {8, 7, links.facebookPageUrl},
        {88, 7, links.twitterPageUrl},
        {8, 68, links.youtubeChannelUrl},
        {88, 68, "market://search?q=pub:Test"},
        {168, 68, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        // The same dialog serves all cases, so the opened pages are cleared each time. The later
        // comparison of the whole list then proves that exactly one page was opened, or none for
        // cancel.
        w_->platform().openedUrls.clear();
        open();
        tapArea(c.x, c.y, 80, 56);
        // Runs for the full 0.3, since the condition is never true, so that a page opened twice or
        // late would still be seen.
        runPacedUntil([] { return false; }, 0.3);
        const std::vector<std::string> opened = c.opened.empty() ? std::vector<std::string>{} : std::vector{c.opened};
        EXPECT_EQ(w_->platform().openedUrls, opened);
        EXPECT_FALSE(vx::ScreenReport::of(w_.world()).isOpen(vx::socialNetworks::kScreen));
        EXPECT_EQ(w_->time().timeScale, 1);
        EXPECT_EQ(w_->find(vx::socialNetworks::kBlockerName), nullptr);
    }
}

TEST_F(SocialNetworksTest, BackClosesTheDialogWithoutOpeningTheQuitMenu) {
    open();
    w_.pressKey(vx::Key::Escape);
    // Several frames pass, not just one, so that a quit menu reacting late to the same key press
    // would be caught.
    w_.runFrames(5);
    EXPECT_FALSE(vx::ScreenReport::of(w_.world()).isOpen(vx::socialNetworks::kScreen));
    EXPECT_FALSE(quit_->quitActive);
    EXPECT_EQ(w_->time().timeScale, 1);
    // The next Back is the quit menu's again.
    w_.pressKey(vx::Key::Escape);
    w_.runFrames(2);
    EXPECT_TRUE(quit_->quitActive);
}

}  // namespace
}  // namespace VorlaneWeb::test
