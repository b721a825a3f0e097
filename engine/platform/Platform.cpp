/*
 * Holds the screen, quality, language and device state and carries out the operations on it.
 * Resolution requests, opened URLs and pause changes are recorded in lists for others to read;
 * only the pause events are emptied by being taken. Trouble with the data directory or a URL goes
 * to the optional warning sink.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/platform/DataDirectory.h"

namespace vx {

namespace {

constexpr size_t kOpenedUrlsKept = 64;

bool acceptableUrl(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
    // 0x20 and get UTF-8 URLs refused.
    return std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

}  // namespace

Platform::Platform(std::string dataDirOverride, const EnvLookup& env, WarnSink warn)
    : device(readDeviceInfo()), dataDirectory(resolveDataDirectory(dataDirOverride, env)), warn_(std::move(warn)) {
    LocaleLanguage locale = languageFromLocale(messagesLocale(env));
    systemLanguage = locale.language;
    localeLanguageCode = locale.iso3;
}

void Platform::setResolution(int width, int height, bool fullScreenWanted) {
    if (width < 1 || height < 1) return;
    screenWidth = width;
    screenHeight = height;
    fullScreen = fullScreenWanted;
    Resolution r{width, height, fullScreenWanted};
    resolutionRequests.push_back(r);
    // Called last, so the callback already sees the new size and the recorded request.
    if (onResolutionChange) onResolutionChange(r);
}

std::vector<std::string> Platform::qualityNames() const {
    std::vector<std::string> names;
    for (const QualityLevel& level : qualityLevels) names.push_back(level.name);
    return names;
}

const QualityLevel& Platform::quality() const {
    // Static because the function returns a reference, which must outlive the call.
    static const QualityLevel kNone{"", 4};
    if (qualityLevels.empty()) return kNone;
    // Clamped again on reading, since the public list may have shrunk after the index was set:
    // index 3 with two levels left gives level 1.
    return qualityLevels[static_cast<size_t>(std::clamp(qualityLevel_, 0, static_cast<int>(qualityLevels.size()) - 1))];
}

void Platform::setQualityLevel(int index, bool applyExpensiveChanges) {
    if (qualityLevels.empty()) return;
    qualityLevel_ = std::clamp(index, 0, static_cast<int>(qualityLevels.size()) - 1);
    lastQualityExpensive_ = applyExpensiveChanges;
}

std::string Platform::persistentDataPath() {
    std::error_code ec;
    // An existing directory is no error, so each call may repeat this, and a folder deleted
    // meanwhile is made again.
    std::filesystem::create_directories(dataDirectory, ec);
    if (ec && !dataDirectoryWarned_) {
        dataDirectoryWarned_ = true;
        warn("persistent data directory cannot be created: " + dataDirectory.string() + ": " + ec.message());
    }
    return dataDirectory.string();
}

bool Platform::openUrl(std::string_view url) {
    if (!acceptableUrl(url)) {
        warn("refusing to open URL: " + std::string(url));
        return false;
    }
    const std::string target(url);
    const bool opened = urlOpener ? urlOpener(target) : launcher_.spawn({urlOpenerProgram, target});
    if (!opened) {
        warn("could not open URL: " + target);
        return false;
    }
    openedUrls.push_back(target);
    // The 65th entry pushes out the oldest, so the list stays at 64.
    if (openedUrls.size() > kOpenedUrlsKept) openedUrls.erase(openedUrls.begin());
    return true;
}

void Platform::setPaused(bool paused) {
    // Without this check, repeating a state would queue a second event for the same change.
    if (paused == paused_) return;
    paused_ = paused;
    pauseEvents_.push_back(paused);
}

// Hands over the queue and leaves it empty, so an event is delivered once.
std::vector<bool> Platform::takePauseEvents() { return std::exchange(pauseEvents_, {}); }

void Platform::warn(std::string_view text) const {
    // The sink may be unset, and calling an empty std::function throws.
    if (warn_) warn_(text);
}

}  // namespace vx
