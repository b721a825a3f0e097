#pragma once
// The banner manager's `dontShowBannerNow` flag on its scene object "VorlaneAdsManager",
// which screens save, raise while they are open and restore afterwards.
namespace vx {
class SceneObject;
}

namespace VorlaneGDPR {

// The flag of the manager on `manager`, or null when the object carries none.
bool* dontShowBannerNow(vx::SceneObject& manager);

}  // namespace VorlaneGDPR
