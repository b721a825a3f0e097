// The stored age state at the bridge's first start, per app configuration, and where each
// leads: the gate, the consent screen, or straight on.
#include <gtest/gtest.h>

#include <map>

#include "consent/AgeModule.h"
#include "consent/VLGDPR.h"
#include "engine/prefs/Prefs.h"
#include "shell/GlobalVariables.h"
#include "tests/bridge/ChainFixture.h"

namespace VorlaneBridge::test {
namespace {

using Keys = std::map<std::string, int>;

// One configuration of the first start: the keys stored beforehand, the bridge settings, and what
// must be found afterwards. A null settings function leaves the fixture's defaults, because the
// fixture tests it before calling it.
struct AgeState {
    const char* name;
    Keys before;
    std::function<void(CallJavaBridge&)> settings;
    Keys after;  // the three age keys after the first start; absent keys are left out
    bool gateShown;
    int globalYear;  // GlobalVariables.ageVerifYear right after the first start
};

void PrintTo(const AgeState& s, std::ostream* os) { *os << s.name; }

// Leaves absent keys out instead of reading them as 0, so comparing two maps also catches a key
// that was wrongly stored or wrongly kept.
Keys ageKeys(vx::Prefs& prefs) {
    Keys keys;
    for (const char* key : {"VLAVerification", "VLmyAgeSelection", "VLGDPRset"})
        if (prefs.hasKey(key)) keys[key] = prefs.getInt(key);
    return keys;
}

class AgeStateTest : public ChainFixture, public ::testing::WithParamInterface<AgeState> {};

TEST_P(AgeStateTest, TheFirstStartAppliesTheStoredAgeState) {
    const AgeState& c = GetParam();
    for (const auto& [key, value] : c.before) w_->prefs().setInt(key, value);
    // Keys and settings must be in place before loadScene: the scene's builder calls configure on
    // the fresh bridge, and it also sets the bridge and gate pointers read below.
    configure = c.settings;
    w_->loadScene(0);
    w_.runFrames(2);
    EXPECT_EQ(ageKeys(w_->prefs()), c.after);
    EXPECT_EQ(gate.canvas->activeInHierarchy(), c.gateShown);
    EXPECT_EQ(bridge->stopGUI, c.gateShown) << "the bridge leaves the screen to the gate";
    EXPECT_EQ(vx::GlobalVariables::find(w_.world())->ageVerifYear, c.globalYear);
}

// A year stored without VLGDPRset is not enough: both year keys are erased, the gate shows and the
// global year stays 0. The child-directed case stores 2022, four years before the fixture's 2026,
// with a selection of 4. The skipped gate replaces an old selection of 1990 by the year 1900 and
// leaves VLGDPRset absent, so consent is still open.
INSTANTIATE_TEST_SUITE_P(
    Configurations, AgeStateTest,
    ::testing::Values(
        AgeState{"FreshInstall", {}, nullptr, {}, true, 0},
        AgeState{"GatePassedUnder16", {{"VLAVerification", 2012}, {"VLmyAgeSelection", 2012}, {"VLGDPRset", 2}}, nullptr,
                 {{"VLAVerification", 2012}, {"VLmyAgeSelection", 2012}, {"VLGDPRset", 2}}, false, 2012},
        AgeState{"GatePassedWithConsent", {{"VLAVerification", 1990}, {"VLGDPRset", 1}}, nullptr,
                 {{"VLAVerification", 1990}, {"VLGDPRset", 1}}, false, 1990},
        AgeState{"YearWithoutConsentIsAskedAgain", {{"VLAVerification", 1990}, {"VLmyAgeSelection", 1990}}, nullptr, {}, true, 0},
        AgeState{"ChildDirected", {}, [](CallJavaBridge& b) { b.TagForChildDirectedTreatment = true; },
                 {{"VLAVerification", 2022}, {"VLmyAgeSelection", 4}, {"VLGDPRset", 1}}, false, 2022},
        AgeState{"GateSkippedBySetting", {{"VLmyAgeSelection", 1990}}, [](CallJavaBridge& b) { b.noAgeGateShow = true; },
                 {{"VLAVerification", 1900}}, false, 1900},
        AgeState{"UndergroundBuildHasNoGate", {}, [](CallJavaBridge& b) { b.myBundleIdentifierAndroid = "com.t.app.underground"; },
                 {}, false, 0}),
    [](const ::testing::TestParamInfo<AgeState>& info) { return std::string(info.param.name); });

// Shares the fixture of the parameterised suite, but as a TEST_F it has no parameter, so GetParam
// must not be called here.
TEST_F(AgeStateTest, AfterTheSkippedGateThePageLeadsToTheConsentScreenWhoseConfirmationGoesOn) {
    configure = [](CallJavaBridge& b) { b.noAgeGateShow = true; };
    ASSERT_TRUE(start([&] { return pageShown(); }));
    tapCloseButton();
    w_.runFrames(1);
    vx::SceneObject* consent = w_->find("Vorlane GDPR");
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(bridge->stopGUI);
    EXPECT_FALSE(pageShown());
    // The condition is never true, so this runs the full 0.3 seconds and the result is ignored on
    // purpose.
    runPacedUntil([] { return false; }, 0.3);  // the scene's dispatcher check
    VorlaneConsent::test::tapOn(w_, *consent->findChild("Accept"));
    VorlaneConsent::test::tapOn(w_, *consent->findChild("OK"));
    ASSERT_TRUE(runPacedUntil([&] { return inGame(); }));
    // The consent adds VLGDPRset 1 to the year 1900 stored by the skipped gate. VLmyAgeSelection
    // stays absent, as no year was chosen.
    EXPECT_EQ(ageKeys(w_->prefs()), (Keys{{"VLAVerification", 1900}, {"VLGDPRset", 1}}));
    EXPECT_EQ(screens(), (std::vector<std::string>{"preroll", "consent"}));
}

}  // namespace
}  // namespace VorlaneBridge::test
