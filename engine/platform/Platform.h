#pragma once
// The platform as the components see it: the screen, quality levels, device facts, the
// system language, the runtime platform, the persistent data directory, opening URLs,
// quitting, and the app's pause and resume.
//
// Facts are public fields, filled from the operating system at construction; tests and the
// app overwrite them freely. Operations with effects (setResolution, openUrl, quit,
// setPaused) record what they did so that the frame loop, the window and tests can act on it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Environment.h"
#include "engine/platform/ProcessLauncher.h"
#include "engine/platform/QualityLevel.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/SystemLanguage.h"

namespace vx {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Resolution {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};

// Values of Platform::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Platform {
public:
    using WarnSink = std::function<void(std::string_view)>;

    // `dataDirOverride` is the --data-dir argument (empty when not given). Device facts,
    // the language and the data directory are taken from the system and `env`.
    explicit Platform(std::string dataDirOverride = {}, const EnvLookup& env = processEnvironment,
                      WarnSink warn = {});
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Screen. The desktop reports auto-rotation, so components decide portrait or
    // landscape by the screen's shape.
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 0.0f;  // 0: unknown
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    int sleepTimeout = SleepTimeout::SystemSetting;

    // Takes the new size at once: the next frame is drawn at it and shown scaled to the whole
    // display, as a phone does. Records the request and calls onResolutionChange. Sizes
    // below 1 are ignored.
    void setResolution(int width, int height, bool fullScreen);
    std::vector<Resolution> resolutionRequests;
    std::function<void(const Resolution&)> onResolutionChange;

    // Graphics quality levels by index into qualityLevels; the render system draws with the
    // current one from the next frame on.
    std::vector<QualityLevel> qualityLevels = defaultQualityLevels();
    std::vector<std::string> qualityNames() const;
    int qualityLevel() const { return qualityLevel_; }
    const QualityLevel& quality() const;
    // Out-of-range indices are clamped to the list.
    void setQualityLevel(int index, bool applyExpensiveChanges = true);
    bool lastQualityChangeExpensive() const { return lastQualityExpensive_; }

    DeviceInfo device;

    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string localeLanguageCode = "eng";  // ISO 639-2/T, the locale's three-letter code

    RuntimePlatform runtimePlatform = RuntimePlatform::Android;
    // The build's bundle identifier, as a phone knows the installed app by it.
    std::string applicationIdentifier = "com.vorlane.vantorix";
    bool isEditor() const { return vx::isEditor(runtimePlatform); }

    // The persistent data directory, created when missing (a failure is warned about once
    // and the path is still returned; writes below it then fail on their own).
    std::string persistentDataPath();
    std::filesystem::path dataDirectory;

    // Hands a URL to the operating system: urlOpener when set (tests), otherwise
    // urlOpenerProgram started with the URL as its only argument. Refuses an empty URL, one
    // starting with "-" (it would read as an option) and one holding control characters.
    bool openUrl(std::string_view url);
    std::vector<std::string> openedUrls;  // the most recent ones handed over, oldest first
    std::function<bool(const std::string& url)> urlOpener;
    std::string urlOpenerProgram = "xdg-open";
    // Waits for started opener programs to end (tests; shutdown).
    void waitForUrlOpeners() { launcher_.waitAll(); }

    // The frame loop ends the app when it sees the request.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The app's pause state. Each change queues an event that the world hands to the
    // components (onApplicationPause); setting the current state again queues nothing.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    std::vector<bool> takePauseEvents();

private:
    void warn(std::string_view text) const;

    WarnSink warn_;
    int qualityLevel_ = 3;
    bool lastQualityExpensive_ = false;
    bool dataDirectoryWarned_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    std::vector<bool> pauseEvents_;
    ProcessLauncher launcher_;
};

}  // namespace vx
