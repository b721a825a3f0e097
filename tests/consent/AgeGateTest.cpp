/*
 * Simulated taps and the Back key drive the birth-year gate and the consent screen behind it, and
 * the tests then check the stored keys, the year on the global object and which screen is up.
 * GateScene fixes the year at 2026 and counts the age checks that reach its bridge. The full path
 * is chooseYear, the play button, then Accept and OK; a player under 16 is done after the play
 * button. Each test builds its own world, so stored keys do not pass from one to the next.
 */
#include <gtest/gtest.h>

#include "consent/AgeModule.h"
#include "consent/CellYear.h"
#include "consent/PlayButton.h"
#include "consent/PrivacyPolicyButton.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollbar.h"
#include "engine/ui/UiText.h"
#include "tests/consent/GateScene.h"
#include "tests/consent/GateTaps.h"

namespace VorlaneConsent::test {
namespace {

using vx::test::TestWorld;

TEST(AgeGateTest, TheListHoldsEveryYearNewestFirstAndThePlayButtonWaitsForATap) {
    TestWorld w;
    GateScene s(w);
    VorlaneAge::AgeModule& module = *s.gate.module;
    // 1901 to 2026 inclusive makes 126 cells. With the newest first, a year sits at index 2026 -
    // year, so 1990 is cell 36. The size is asserted because the lines below index into the list.
    ASSERT_EQ(module.cells.size(), 126u);
    EXPECT_EQ(module.cells.front()->object().name(), "YEAR 2026");
    EXPECT_EQ(module.cells.back()->object().name(), "YEAR 1901");
    EXPECT_EQ(module.cells[36]->text->text, "1990");
    EXPECT_FLOAT_EQ(module.scrollBarObject->value(), 100.0f / 126.0f);
    EXPECT_FALSE(module.playButton->activeSelf());

    chooseYear(w, s.gate, 1990);
    // Tapping a year stores the selection at once, before the play button is pressed.
    EXPECT_EQ(w->prefs().getInt("VLmyAgeSelection"), 1990);
    EXPECT_TRUE(module.playButton->activeSelf());
    const auto& chosen = *module.cells[36];
    const auto& other = *module.cells[0];
    EXPECT_EQ(chosen.image->color, (vx::Color{0, 0, 1, 1}));
    EXPECT_EQ(chosen.text->color, vx::Color::white());
    EXPECT_EQ(other.image->color, vx::Color::white());
    EXPECT_EQ(other.text->color, (vx::Color{0, 0, 0, 1}));
}

// One birth year with the state expected after confirming it. getInt gives 0 for a missing key, so
// 0 can stand for "absent" here.
struct TapCase {
    int year;
    bool consentScreen;
    int consentKey, yearKey;  // 0: absent
};

TEST(AgeGateTest, ConfirmingStoresByAgeUnder16AndOpensTheConsentScreenFrom16) {
    const TapCase cases[] = {
        {2011, false, 2, 2011},  // 15 in 2026
        {2026, false, 2, 2026},
        {2010, true, 0, 0},      // 16: nothing stored before consent
        {1901, true, 0, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.year);
        // A new world for each case keeps the keys stored for 2011 from showing up when 2010
        // expects none.
        TestWorld w;
        GateScene s(w);
        chooseYear(w, s.gate, c.year);
        tapOn(w, *s.gate.module->playButton);
        vx::Prefs& prefs = w->prefs();
        EXPECT_EQ(prefs.getInt("VLmyAgeSelection"), c.year);
        EXPECT_EQ(prefs.getInt("VLGDPRset"), c.consentKey);
        EXPECT_EQ(prefs.getInt("VLAVerification"), c.yearKey);
        // getInt alone cannot tell a stored 0 from a missing key, so presence is checked
        // separately.
        EXPECT_EQ(prefs.hasKey("VLGDPRset"), c.consentKey != 0);
        EXPECT_EQ(s.consentShown(), c.consentScreen);
        EXPECT_EQ(s.gateShown(), !c.consentScreen);
        // Under 16 the bridge is asked straight away; from 16 it must wait until consent is
        // confirmed.
        EXPECT_EQ(s.bridge->checks, c.consentScreen ? 0 : 1);
        EXPECT_EQ(s.global->ageVerifYear, c.yearKey);
    }
}

TEST(AgeGateTest, ConsentConfirmationCompletesTheGateThroughOnClickAfterGDPR) {
    TestWorld w;
    GateScene s(w);
    chooseYear(w, s.gate, 1990);
    tapOn(w, *s.gate.module->playButton);
    ASSERT_TRUE(s.consentShown());
    EXPECT_FALSE(s.consent->confirmControl->interactable);
    tapOn(w, s.control("OK"));
    EXPECT_TRUE(s.consentShown()) << "the confirmation waits for the accept box";

    tapOn(w, s.control("Accept"));
    EXPECT_TRUE(s.consent->AcceptedButton->object().activeInHierarchy());
    EXPECT_FALSE(s.consent->AcceptButton->object().activeInHierarchy());
    tapOn(w, s.control("OK"));
    vx::Prefs& prefs = w->prefs();
    EXPECT_EQ(prefs.getInt("VLAVerification"), 1990);
    // Consent given is stored as 1, while the under-16 path above stores 2.
    EXPECT_EQ(prefs.getInt("VLGDPRset"), 1);
    EXPECT_EQ(s.global->ageVerifYear, 1990);
    EXPECT_FALSE(s.consentShown());
    EXPECT_FALSE(s.gateShown());
    EXPECT_EQ(s.bridge->checks, 1) << "the start-up goes on through the bridge";
}

TEST(AgeGateTest, ConsentAfterASkippedGateKeepsTheSettingsYear) {
    TestWorld w;
    GateScene s(w);
    // 1900 is not in the year list, which starts at 1901, so finding it afterwards shows that the
    // stored year was kept and copied to the global object rather than taken from a tap.
    w->prefs().setInt("VLAVerification", 1900);
    s.gate.playButton->OnClickAfterGDPR();
    EXPECT_EQ(w->prefs().getInt("VLAVerification"), 1900);
    EXPECT_EQ(w->prefs().getInt("VLGDPRset"), 1);
    EXPECT_EQ(s.global->ageVerifYear, 1900);
}

TEST(AgeGateTest, BackQuitsOnTheGateAndLeadsFromTheConsentScreenBackToIt) {
    {
        TestWorld w;
        GateScene s(w);
        w.pressKey(vx::Key::Escape);
        w.runFrames(1);
        EXPECT_TRUE(w->platform().quitRequested());
    }
    TestWorld w;
    GateScene s(w);
    chooseYear(w, s.gate, 1990);
    tapOn(w, *s.gate.module->playButton);
    ASSERT_TRUE(s.consentShown());
    w.pressKey(vx::Key::Escape);
    w.runFrames(2);
    EXPECT_FALSE(s.consentShown());
    EXPECT_TRUE(s.gateShown());
    EXPECT_FALSE(w->platform().quitRequested()) << "the gate was not on screen when Back went down";
    EXPECT_TRUE(s.gate.module->playButton->activeInHierarchy());
}

TEST(AgeGateTest, BackOnTheConsentScreenStaysWhenTheGateIsNotOnScreen) {
    TestWorld w;
    GateScene s(w);
    // With the gate's canvas off there is nothing for Back to return to, so unlike in the test
    // above the consent screen must stay.
    s.gate.canvas->setActive(false);
    s.consent->object().setActive(true);
    w.runFrames(1);
    w.pressKey(vx::Key::Escape);
    w.runFrames(2);
    EXPECT_TRUE(s.consentShown());
}

TEST(AgeGateTest, PrivacyLinkFollowsTheBrand) {
    struct Case {
        const char* bundleId;
        const char* link;
    };
    // The brand goes by the start of the bundle id: the last case contains "com.dravo" further in
    // and still gets the other link.
    const Case cases[] = {{"com.t.app", "https://bg.example/p"},
                          {"com.dravo.run", "https://vl.example/p"},
                          {"ch.dravo.run", "https://vl.example/p"},
                          {"com.brightmoor.com.dravo", "https://bg.example/p"}};
    for (const Case& c : cases) {
        TestWorld w;
        GateScene s(w);
        std::vector<std::string> opened;
        w->platform().urlOpener = [&](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        s.global->global_app_build_id = c.bundleId;
        auto* link = s.gate.panel->findChild("Privacy Policy")->getComponent<VorlaneAge::PrivacyPolicyButton>();
        link->VLPrivacyLink = "https://vl.example/p";
        link->BGPrivacyLink = "https://bg.example/p";
        tapOn(w, *s.gate.panel->findChild("Privacy Policy"));
        // Comparing the whole list also proves that one tap opens one link.
        EXPECT_EQ(opened, std::vector<std::string>{c.link}) << c.bundleId;
    }
}

}  // namespace
}  // namespace VorlaneConsent::test
