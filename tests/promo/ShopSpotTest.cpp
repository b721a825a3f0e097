/*
 * Follows the shop offer from the pre-downloaded list to the opened page, through a UI button that
 * belongs to the shop icon. The fixture offers a single item, so the pick is known in advance, and
 * its redirect leads to a web page rather than the store. The button is bound to the icon while
 * the scene is built; the icon then hides it, gives it the offer's texture and shows it. A tap on
 * the button goes to the icon's click method, which the tests also call directly.
 */
#include "promo/shopSpot.h"

#include <gtest/gtest.h>

#include "consent/ScreenBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "promo/shopSpotPreDownload.h"
#include "shell/GlobalVariables.h"
#include "tests/web/WebFixture.h"

namespace VorlaneWeb::test {
namespace {

class ShopSpotTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        writeContent({{"shopspot", {{"reload_seconds", 300}, {"items", {"com.t.shop.noads"}}}},
                      {"redirects", {{"com.t.shop.noads", "https://shop.t.example/noads"}}}});
        // The picture's colours don't matter here. It only has to be a valid PNG that the
        // pre-download can turn into a texture.
        vx::Texture icon(128, 128);
        std::vector<uint8_t> png;
        ASSERT_TRUE(icon.encodePng(png));
        writePicture("shopspot/com.t.shop.noads.png", std::string(png.begin(), png.end()));
        w_->addSystem(std::make_unique<vx::UiSystem>());
        VorlaneConsent::ensureUiDispatcher(w_.world());
        w_->createObject(std::string(vx::GlobalVariables::kObjectName)).addComponent<vx::GlobalVariables>();
        w_->createObject("Shop Spot PreDownload").addComponent<vx::shopSpotPreDownload>();
        // Built as a scene is, so the button is bound before the icon wakes.
        w_->build([this] {
            vx::SceneObject& canvas = VorlaneConsent::screenCanvas(w_.world(), "Menu", 0);
            button_ = &VorlaneConsent::pinnedNode(w_.world(), "Shop Button", canvas, {0.8f, 0.5f}, {190, 190});
            button_->addComponent<vx::UiRawImage>();
            shop_ = &w_->createObject(std::string(vx::shopSpot::kObjectName)).addComponent<vx::shopSpot>();
            // This binding has to exist when the icon wakes, since the icon hides the button at
            // the start and shows it once an offer is ready.
            shop_->shopSpotButton = vx::ref(*button_);
            VorlaneConsent::addClick(*button_, [this] { shop_->click(); });
        });
    }

    vx::SceneObject* button_ = nullptr;
    vx::shopSpot* shop_ = nullptr;
};

TEST_F(ShopSpotTest, TheButtonStartsHiddenShowsTheOfferAndOpensItUnrepaired) {
    w_.runFrames(1);
    EXPECT_FALSE(button_->activeSelf());
    EXPECT_EQ(shop_->color.a, 0);
    ASSERT_TRUE(runPacedUntil([&] { return button_->activeSelf(); }, 8));
    // The button shows the very texture the icon picked, and its alpha has risen to 1, while the
    // icon's own colour began at 0.
    EXPECT_EQ(button_->getComponent<vx::UiRawImage>()->texture, shop_->tempImage);
    EXPECT_EQ(button_->getComponent<vx::UiRawImage>()->color.a, 1);
    // The button has only just become active, so it gets one frame before its rectangle is read
    // for the tap.
    w_.runFrames(1);
    const vx::Rect r = button_->getComponent<vx::RectTransform>()->screenRect();
    w_.tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(runPacedUntil([&] { return !w_->platform().openedUrls.empty(); }));
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"https://shop.t.example/noads"});
}

TEST_F(ShopSpotTest, AClickBeforeAnyOfferIsPickedOpensNothing) {
    w_.runFrames(1);
    shop_->click();
    // The condition is never true, so this simply runs for the whole 0.3 and gives a late request
    // or page time to appear. The result is ignored on purpose.
    runPacedUntil([] { return false; }, 0.3);
    EXPECT_TRUE(w_->platform().openedUrls.empty());
    EXPECT_TRUE(received("/android/ad/shopspot/redirect.pl").empty());
}

TEST_F(ShopSpotTest, TheButtonGoesAndComesWithTheShopIcon) {
    ASSERT_TRUE(runPacedUntil([&] { return button_->activeSelf(); }, 8));
    // Only the icon's object is switched. The button is a separate object on the canvas, so it
    // follows only because the icon passes the change on, within one frame in both directions.
    shop_->object().setActive(false);
    w_.runFrames(1);
    EXPECT_FALSE(button_->activeSelf());
    shop_->object().setActive(true);
    w_.runFrames(1);
    EXPECT_TRUE(button_->activeSelf());
}

}  // namespace
}  // namespace VorlaneWeb::test
