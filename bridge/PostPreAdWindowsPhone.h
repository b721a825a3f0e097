#pragma once
// The Windows Phone and Windows Store builds' pre-roll component. The Android build carries
// it as a settings holder only; it switches itself off unless the app runs as a Windows Store
// player or in a desktop editor.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace VorlaneBridge {

class PostPreAdWindowsPhone : public vx::Component {
public:
    std::string myPreADUrl;          // windowsAdServer + "/games/wp/ad/pread/pread.pl" when empty
    std::string myRedirectURL;       // windowsAdServer + "/games/wp/ad/pread/redirect.pl" when empty
    std::string myPostADUrl;         // windowsAdServer + "/games/wp/ad/postad/postad.pl" when empty
    std::string myPostRedirectURL;   // windowsAdServer + "/games/wp/ad/pread/redirect.pl" when empty
    bool useOptimizer = true;
    float myProportion = 1;
    bool ManifestRecordSetting = false;
    std::vector<std::string> manifestLanguagesPhone, manifestLanguagesStore, manifestLanguagesNames;
    bool printDebug = false;

    void awake() override;
};

}  // namespace VorlaneBridge
