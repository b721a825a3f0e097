#pragma once
// The iPhone build's pre-roll component. The Android build carries it as a settings holder
// only: its server paths and switches, no behaviour.
#include <string>

#include "engine/core/Component.h"

namespace VorlaneBridge {

class CalliOSPreAd_v2 : public vx::Component {
public:
    std::string myPreADUrl;    // iosAdServer + "/games/ad/pread/pread_quorvel.pl" when empty
    std::string myRedirectURL;  // iosAdServer + "/games/ad/pread/redirect.pl" when empty
    std::string prePostAd = "pread";
    bool useOptimizer = true;
    float myProportion = 1;
    bool usesCamera = false, usesPictureLibrary = false, usesMicrophone = false;
    bool testWithWindowsEditor = false;
    bool printDebug = false;

    void awake() override;
};

}  // namespace VorlaneBridge
