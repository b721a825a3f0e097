#pragma once
// The version component on the start scene's object "About": the framework's and its
// integrations' versions, and the version part of the app query string made from them.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace vx {

class About : public Component {
public:
    static constexpr std::string_view kObjectName = "About";
    static constexpr float kLowestPatchVersion = 145.4f;

    float verVorlane = kLowestPatchVersion;
    std::string verAdmobAndroidIOS = "7.0.0";
    std::string verVorlaneVideoAd = "1.2.1";
    std::string verWindowsAds = "2016.01.05";
    std::string verGooglePlayServices = "18.2.0";
    std::string alltogether;

    // `value` without ".", "/", "-", " " and "_".
    static std::string clean(std::string_view value);
    float patchVersion() const;
    // "vavl=...&vaam=...&vavlva=...&vawa=...&vagps=..." from the current fields.
    std::string versionPart() const;

    void awake() override { alltogether = versionPart(); }
};

// The shortest decimal text that reads back as the same float ("145.4", not "145.399994").
std::string shortestText(float value);

}  // namespace vx
