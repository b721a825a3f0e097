// The Windows host adapter's events and the manager's test panel.
#include <gtest/gtest.h>

#include "ads/banner/VorlaneWindowsPhoneAdapter.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "tests/ads/banner/BannerFixture.h"

namespace vx::test {
namespace {

class WindowsAndTestPanelTest : public BannerFixture {
protected:
    VorlaneWindowsPhoneAdapter& windows() { return *manager().MicrosoftBannerScript; }
    std::vector<std::string> events;
    // Declared after events, so the connections are destroyed before the list their handlers write
    // to.
    std::vector<Event<VorlaneWindowsPhoneAdapter&>::Connection> connections;
    void listen() {
        // Makes one handler per name. The inner lambda copies the pointer to the literal, so it
        // stays valid after listen() has returned.
        auto note = [this](const char* what) { return [this, what](VorlaneWindowsPhoneAdapter&) { events.push_back(what); }; };
        connections.push_back(windows().displayAdsEvent.add(note("display")));
        connections.push_back(windows().hideAdsEvent.add(note("hide")));
        connections.push_back(windows().changeAlignementEvent.add(note("align")));
        connections.push_back(windows().resizeAdsEvent.add(note("resize")));
        connections.push_back(windows().setIdEvent.add(note("setId")));
    }
};

// The host receives the alignment before the request to display, so a banner never appears at its
// old place first. SetPosition() on a shown banner raises the same pair again.
TEST_F(WindowsAndTestPanelTest, TheWindowsAdapterRaisesTheContractTowardsTheHost) {
    openMenu();
    w_.runFrames(1);
    // Connected after the first frame, so events raised while the scene starts do not get into the
    // list.
    listen();
    EXPECT_EQ(windows().wpAdUnitId, "vx-wp-unit-phone");  // not a Windows Store player
    EXPECT_EQ(windows().width, 480);
    windows().ShowAd();
    EXPECT_EQ(events, (std::vector<std::string>{"align", "display"}));
    EXPECT_EQ(windows().CheckAd(), "adOK");
    events.clear();
    windows().SetPosition("bottom");
    EXPECT_EQ(windows().alignement, "bot");
    EXPECT_EQ(events, (std::vector<std::string>{"align", "display"}));
    events.clear();
    // The host reports a failure by setting this field. The next frame consumes it: the banner is
    // hidden once, the state becomes "error" and the field is cleared, so the following frames do
    // not raise the event again.
    windows().ErrorReceived = "no fill";
    w_.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"hide"}));
    EXPECT_EQ(windows().CheckAd(), "error");
    EXPECT_FALSE(windows().ErrorReceived);

    // Turns on the keyboard controls; W widens the banner by 10, from 480 to 490.
    windows().test = true;
    events.clear();
    w_->input().keyDown(Key::W);
    w_.runFrames(1);
    EXPECT_EQ(windows().width, 490);
    EXPECT_EQ(events, (std::vector<std::string>{"resize"}));
    events.clear();
    // W is released first, so that only C can account for the next event.
    w_->input().keyUp(Key::W);
    w_->input().keyDown(Key::C);
    w_.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"setId"}));
}

TEST_F(WindowsAndTestPanelTest, TheManagersTestPanelTogglesTheNetworkAndTheProviders) {
    openMenu();
    ASSERT_TRUE(showing("adx"));
    manager().showTestGUIButtons = true;
    // The panel has to be drawn once before its buttons can be tapped.
    w_.runFrames(1);
    ASSERT_EQ(w_.guiTexts("Network OFF").size(), 1u);
    // A fixed point on the network button, so moving that button in the panel means changing this
    // too. The label names what a tap will do: it reads "Network OFF" while the network is on.
    w_.tap({295, 291});
    EXPECT_TRUE(manager().testNoNetwork);
    w_.runFrames(1);
    EXPECT_EQ(w_.guiTexts("Network ON").size(), 1u);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"house"});
    w_.tap({425, 940});  // DEACTIVATE ADX
    EXPECT_FALSE(manager().activateAdx);
    EXPECT_FALSE(w_.log().entries().empty());
    EXPECT_EQ(w_.log().entries().back().text, "Adx DEactivated");
}

}  // namespace
}  // namespace vx::test
