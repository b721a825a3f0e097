// Withdrawing the consent from the game's settings screen: the app starts over at the start
// scene, where the age gate asks again.
#include <gtest/gtest.h>

#include "consent/AgeModule.h"
#include "consent/VLGDPRSettings.h"
#include "engine/prefs/Prefs.h"
#include "shell/GlobalVariables.h"
#include "tests/bridge/ChainFixture.h"

namespace VorlaneBridge::test {
namespace {

using VorlaneConsent::test::chooseYear;
using VorlaneConsent::test::tapOn;

// Adds nothing to the fixture and serves to give these tests a suite name of their own.
class WithdrawalTest : public ChainFixture {};

TEST_F(WithdrawalTest, TheGateShowsAgainAfterTheWithdrawalAndTheNewAnswerTakesTheGameAgain) {
    ASSERT_TRUE(start([&] { return bridge->stopGUI; }));
    runPacedUntil([] { return false; }, 0.3);
    // 1990 makes the user 36 in the fixture's 2026, so the consent screen follows and needs both
    // taps. The later answer 2014 gives 12 and skips that screen.
    chooseYear(w_, gate, 1990);
    tapOn(w_, *gate.module->playButton);
    tapOn(w_, *w_->find("Vorlane GDPR")->findChild("Accept"));
    tapOn(w_, *w_->find("Vorlane GDPR")->findChild("OK"));
    ASSERT_TRUE(runPacedUntil([&] { return inGame(); }));
    const vx::GlobalVariables* before = vx::GlobalVariables::find(w_.world());
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->ageVerifYear, 1990);

    // settings is set when the game scene is built, so it can be used from here on and not before
    // inGame.
    settings->activateSettings();
    w_.runFrames(1);
    tapOn(w_, *settings->Menu->findChild("Withdraw"));
    tapOn(w_, *settings->withdrawPanel->findChild("Yes"));
    // The order of the condition matters: until PreAd exists again, bridge still points at the
    // object of the unloaded start scene. Building the scene anew sets the pointer, and then
    // stopGUI may be read.
    ASSERT_TRUE(runPacedUntil([&] { return w_->find("PreAd") != nullptr && bridge->stopGUI; }, 1));
    EXPECT_EQ(w_->activeScene().buildIndex, 0);
    EXPECT_FALSE(w_->prefs().hasKey("VLAVerification"));
    // Looked up again because the earlier pointer belongs to the object that the withdrawal
    // discarded.
    const vx::GlobalVariables* after = vx::GlobalVariables::find(w_.world());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->global_postpread, "pread") << "the global object was made anew";
    EXPECT_EQ(after->ageVerifYear, 0);
    EXPECT_TRUE(gate.canvas->activeInHierarchy());

    runPacedUntil([] { return false; }, 0.3);
    chooseYear(w_, gate, 2014);
    tapOn(w_, *gate.module->playButton);
    ASSERT_TRUE(runPacedUntil([&] { return inGame(); }));
    EXPECT_EQ(w_->prefs().getInt("VLGDPRset"), 2);
    // The report spans both runs of the start scene. The second ageGate has no consent after it,
    // as the new year leads straight into the game.
    EXPECT_EQ(screens(), (std::vector<std::string>{"ageGate", "consent", "settings", "ageGate"}));
}

}  // namespace
}  // namespace VorlaneBridge::test
