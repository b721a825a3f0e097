/*
 * Answers whether the device is online from a flag kept per run, and notes how long it is to count
 * as offline. The two use separate times in Shared.
 */
#include "web/VLNetwork.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/time/Time.h"
#include "shell/RunState.h"

namespace VorlaneWeb {
namespace {

vx::Reachability reachability(vx::World& world) {
    if (auto* net = world.system<vx::NetSystem>()) return net->client().reachability();
    return vx::probeReachability();
}

float now(vx::World& world) { return world.time().realtimeSinceStartup(); }

}  // namespace

VLNetwork::Shared& VLNetwork::shared(vx::World& world) { return vx::runState<Shared>(world); }

bool VLNetwork::VLOnline(vx::World& world) {
    Shared& s = shared(world);
    // Asked at 12 s, the flag is reused up to and including 17 s. Since the first recheck time is
    // 0, a call at time 0 gets the initial true without asking.
    if (!(s.VLNetworkTimeRecheck < now(world))) return s.VLNetworkStatus;
    const vx::Reachability state = reachability(world);
    s.VLNetworkTimeRecheck = now(world) + kRecheckSeconds;
    s.VLNetworkStatus = state == vx::Reachability::ReachableViaCarrierDataNetwork ||
                        state == vx::Reachability::ReachableViaLocalAreaNetwork;
    return s.VLNetworkStatus;
}

void VLNetwork::VLOffline(vx::World& world) {
    Shared& s = shared(world);
    // The later end wins: with 50 stored, a call at 15 s (45) changes nothing.
    s.VLNetworkTime = std::max(s.VLNetworkTime, now(world) + kOfflineSeconds);
}

}  // namespace VorlaneWeb
