// The game scene's banner stays clear of the running game's HUD: on a phone and on a tablet,
// neither the built-in house banner (drawn offline) nor an SDK banner view at the bottom
// covers any of the HUD's controls.
#include <gtest/gtest.h>

#include "ads/banner/VorlaneHouseAd.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/BannerView.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BuildList.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

bool overlap(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void collectHud(SceneObject& o, std::vector<std::pair<std::string, Rect>>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* rt = o.getComponent<RectTransform>()) out.emplace_back(o.name(), rt->screenRect());
    for (SceneObject* child : o.children()) collectHud(*child, out);
}

TEST(GameSceneBanner, NoBannerCoversTheRunningHud) {
    for (auto [width, height] : {std::pair{540, 960}, std::pair{2048, 1536}}) {
        TestWorld w{{.screenWidth = width, .screenHeight = height, .standardSystems = true}};
        w->system<NetSystem>()->client().setOffline(true);
        w->setBuildList(scenes::makeBuildList({true, 0}));
        w->loadScene(1);
        ASSERT_TRUE(w.runUntil([&] { return w->find("playPanel") && w->find("playPanel")->activeInHierarchy(); }, 20));
        w.runFor(7);  // the reachability check has seen the device offline
        VorlaneHouseAd* house = w->findObjectOfType<VorlaneHouseAd>();
        ASSERT_TRUE(house && house->showHouseAdBanner) << width;
        const Rect houseRect = house->rectBanner;
        const Rect sdkRect = sdk::BannerView::create(w.world(), "probe", sdk::AdSize::smartBanner(), sdk::AdPosition::Bottom)->rect();

        std::vector<std::pair<std::string, Rect>> hud;
        // The panel itself only stretches over the screen; its controls are what the player sees.
        for (SceneObject* control : w->find("playPanel")->children()) collectHud(*control, hud);
        ASSERT_GT(hud.size(), 5u);
        for (const auto& [name, r] : hud) {
            EXPECT_FALSE(overlap(r, houseRect)) << name << " under the house banner at " << width << "x" << height;
            EXPECT_FALSE(overlap(r, sdkRect)) << name << " under the SDK banner at " << width << "x" << height;
        }
    }
}

}  // namespace
}  // namespace vx::test
