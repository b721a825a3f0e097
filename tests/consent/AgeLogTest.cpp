// The one-time report of the year to the maker's server, over loopback.
#include <gtest/gtest.h>

#include "consent/AgeModule.h"
#include "engine/net/NetSystem.h"
#include "tests/consent/GateScene.h"
#include "tests/consent/GateTaps.h"
#include "tests/web/WebFixture.h"
#include "web/VLWeb.h"

namespace VorlaneConsent::test {
namespace {

using vx::server::FormFields;

class AgeLogTest : public VorlaneWeb::test::WebFixture {
protected:
    // Takes the gate to its end on either path: 2012 is 14 in 2026 and finishes at the play
    // button, while 1990 also has to pass the consent screen.
    void answer(int year) {
        chooseYear(w_, scene.gate, year);
        tapOn(w_, *scene.gate.module->playButton);
        if (scene.consentShown()) {
            tapOn(w_, scene.control("Accept"));
            tapOn(w_, scene.control("OK"));
        }
    }
    // A report counts as running while its VLWeb component is in the world. The list is also empty
    // before a report starts, so this tells something only after answer().
    bool reportsDone() {
        std::vector<VorlaneWeb::VLWeb*> running;
        w_->findObjectsOfType(running);
        return running.empty();
    }

    // Built after the base class, so w_ already exists when the scene is set up in it.
    GateScene scene{w_};
};

TEST_F(AgeLogTest, TheYearGoesFirstThenTheAppQueryWithoutItsOwnAppsPiece) {
    for (int year : {2012, 1990}) {
        SCOPED_TRACE(year);
        answer(year);
        ASSERT_TRUE(runPacedUntil([&] { return reportsDone(); }));
        const auto sent = received("/android/ad/pread/age_gate.pl");
        ASSERT_FALSE(sent.empty());
        // GateScene's app query begins with an "own_apps=" piece, which must be missing here, and
        // the year comes before the rest.
        EXPECT_EQ(sent.back().fields,
                  (FormFields{{"y", std::to_string(year)}, {"app_id", "com.t.app"}, {"app_la", "English"}}));
        // The next year is answered on the same gate, as after a withdrawal.
        scene.gate.canvas->setActive(true);
        scene.gate.panel->setActive(true);
        w_.runFrames(1);
    }
    EXPECT_EQ(received("/android/ad/pread/age_gate.pl").size(), 2u);
}

TEST_F(AgeLogTest, OfflineNothingIsSent) {
    net_->client().setOffline(true);
    w_.runFor(6);  // past the reachability cache
    answer(2012);
    w_.runFrames(3);
    EXPECT_TRUE(reportsDone());
    EXPECT_TRUE(received("/android/ad/pread/age_gate.pl").empty());
}

}  // namespace
}  // namespace VorlaneConsent::test
