#pragma once
// The age gate's confirmation. Under 16 it stores the year and "no consent asked" and lets the
// start-up go on; from 16 it opens the consent screen, whose confirmation stores the year and
// the consent (OnClickAfterGDPR). Either way the year is reported once to the maker's server.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {
class SceneObject;
}

namespace VorlaneAge {

class PlayButton : public vx::Component {
public:
    static constexpr const char* kConsentKey = "VLGDPRset";
    static constexpr int kConsentGiven = 1;
    static constexpr int kYoungerThan16 = 2;
    static constexpr const char* kAgeLogPath = "/android/ad/pread/age_gate.pl";

    vx::Ref<vx::SceneObject> GDPR;

    void OnClick();
    void OnClickAfterGDPR();

private:
    void startAgeLog();
    void copyYearToGlobal();
};

}  // namespace VorlaneAge
