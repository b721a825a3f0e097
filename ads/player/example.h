#pragma once
// The ad player's test client: two buttons that ask "VorlaneVideoAds" for an advertisement
// (at once, or only once the timed gap has passed); on the answer it logs whether one was seen
// and loads the scene with build index 2.
#include "engine/core/Component.h"

namespace vx {

class example : public Component {
public:
    example();
    void onGui() override;
};

}  // namespace vx
