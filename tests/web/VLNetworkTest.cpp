/*
 * Checks the two timing rules of VLNetwork on the world's simulated clock: how long an answer
 * about reachability is reused, and how an offline period is extended.
 */
#include "engine/time/Time.h"
#include "web/VLNetwork.h"

#include <gtest/gtest.h>

#include "engine/net/NetSystem.h"
#include "tests/support/TestWorld.h"

namespace VorlaneWeb {
namespace {

TEST(VLNetworkTest, ReachabilityIsAskedAtMostOnceEveryFiveSeconds) {
    vx::test::TestWorld w;
    auto& net = w->addSystem(std::make_unique<vx::NetSystem>());
    w.runFrames(1);
    EXPECT_TRUE(VLNetwork::VLOnline(w.world()));
    net.client().setOffline(true);
    // At 4.9 s the first answer is still reused; at 5.1 s the client is asked again. That new
    // answer is then kept in turn, so going back online does not show at once.
    w.runFor(4.9);
    EXPECT_TRUE(VLNetwork::VLOnline(w.world()));
    w.runFor(0.2);
    EXPECT_FALSE(VLNetwork::VLOnline(w.world()));
    net.client().setOffline(false);
    EXPECT_FALSE(VLNetwork::VLOnline(w.world()));
}

TEST(VLNetworkTest, OfflinePeriodOnlyMovesLater) {
    vx::test::TestWorld w;
    w.runFor(10);
    // At 10 s a new period would end at 40, before 100, so the later time stays. At 90 s it would
    // end at 120 and replaces it.
    VLNetwork::shared(w.world()).VLNetworkTime = 100;
    VLNetwork::VLOffline(w.world());
    EXPECT_EQ(VLNetwork::shared(w.world()).VLNetworkTime, 100);
    w.runFor(80);
    VLNetwork::VLOffline(w.world());
    EXPECT_NEAR(VLNetwork::shared(w.world()).VLNetworkTime, w->time().realtimeSinceStartup() + 30, 1e-3);
}

}  // namespace
}  // namespace VorlaneWeb
