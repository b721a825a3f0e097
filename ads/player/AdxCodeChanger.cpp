/*
 * Copies one of three ad-exchange codes into the AdPlayer on the same object when the component
 * awakes, chosen by the platform's system language.
 */
#include "ads/player/AdxCodeChanger.h"

#include "ads/player/AdPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vx {

void AdxCodeChanger::awake() {
    AdPlayer* player = object().getComponent<AdPlayer>();
    if (!player) return;
    switch (world().platform().systemLanguage) {
    case SystemLanguage::English:
    case SystemLanguage::Japanese: player->adxPublisherId = firstWorldCode; break;
    case SystemLanguage::German:
    case SystemLanguage::Italian:
    case SystemLanguage::Spanish:
    case SystemLanguage::Danish:
    case SystemLanguage::Hebrew:
    case SystemLanguage::Finnish:
    case SystemLanguage::Korean:
    case SystemLanguage::French: player->adxPublisherId = secondWorldCode; break;
    // A language without a case above lands here, Portuguese for example, so an AdPlayer that is
    // found has its adxPublisherId overwritten either way.
    default: player->adxPublisherId = thirdWorldCode; break;
    }
}

}  // namespace vx
