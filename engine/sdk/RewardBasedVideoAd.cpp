/*
 * Gives callers the rewarded video owned by the world's MobileAds, which is created on first use.
 */
#include "engine/sdk/RewardBasedVideoAd.h"

#include "engine/sdk/MobileAds.h"

namespace vx::sdk {

RewardBasedVideoAd& RewardBasedVideoAd::Instance(World& world) { return MobileAds::of(world).rewardedVideo(); }

}  // namespace vx::sdk
