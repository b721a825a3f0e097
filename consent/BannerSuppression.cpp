#include "consent/BannerSuppression.h"

namespace VorlaneGDPR {

// The banner manager is not part of this build yet: no object carries the flag, and the
// screens skip it as they skip a missing manager.
bool* dontShowBannerNow(vx::SceneObject&) { return nullptr; }

}  // namespace VorlaneGDPR
