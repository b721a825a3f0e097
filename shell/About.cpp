/*
 * Builds the version part of the app query from the component's fields, stripping separators from
 * the text versions.
 */
#include "shell/About.h"

#include <algorithm>
#include <charconv>

namespace vx {

std::string About::clean(std::string_view value) {
    std::string out(value);
    // "2016.01.05" becomes "20160105".
    for (char removed : {'.', '/', '-', ' ', '_'}) std::erase(out, removed);
    return out;
}

// The floor applies here only; versionPart writes verVorlane as it stands.
float About::patchVersion() const { return std::max(verVorlane, kLowestPatchVersion); }

std::string About::versionPart() const {
    return "vavl=" + shortestText(verVorlane) + "&vaam=" + clean(verAdmobAndroidIOS) +
           "&vavlva=" + clean(verVorlaneVideoAd) + "&vawa=" + clean(verWindowsAds) +
           "&vagps=" + clean(verGooglePlayServices);
}

std::string shortestText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace vx
