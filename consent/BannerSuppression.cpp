/*
 * Hands out a pointer into the manager's component, so it is valid only while that component
 * lives.
 */
#include "consent/BannerSuppression.h"

#include "ads/banner/VorlaneAdsManager.h"
#include "engine/core/SceneObject.h"

namespace VorlaneGDPR {

bool* dontShowBannerNow(vx::SceneObject& manager) {
    auto* component = manager.getComponent<vx::VorlaneAdsManager>();
    return component ? &component->dontShowBannerNow : nullptr;
}

}  // namespace VorlaneGDPR
