#pragma once
// The start scene's conductor on "PreAd" (Android, and the desktop editors). At creation it
// makes the global object and the app's identity; at its first start it applies the stored
// age state and publishes the app query string. Its pre-roll task waits while the age gate is
// up, asks the maker's server for a promotion picture (portrait or landscape by the screen's
// shape), takes it from the cache, the built-in pictures or a download, and shows it with a
// close button and two invisible click areas: one asks the redirect protocol where the
// promoted app lies, the other continues. Continuing runs the age and consent check and hands
// over to the optimiser ("go"). Entered again while the global object lives, the component
// runs in post-roll mode: another server path, and every way on quits the app.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/net/Form.h"
#include "engine/render/Texture.h"
#include "engine/task/Task.h"
#include "shell/AppIdentity.h"
#include "shell/StartSceneHandOver.h"

namespace vx {
class SceneObject;
}

namespace VorlaneBridge {

class CallJavaBridge : public vx::StartSceneHandOver, public vx::AppIdentity {
public:
    static constexpr const char* kPreAdPath = "/android/ad/pread/pread.pl";
    static constexpr const char* kPostAdPath = "/android/ad/postad/postad.pl";
    static constexpr const char* kRedirectPath = "/android/ad/pread/redirect.pl";
    static constexpr int kMaxListedPictures = 1001;
    static constexpr int kFramesBeforePage = 10;

    // Server addresses; empty ones take androidAdServer + the path at creation.
    std::string myPreADUrl;
    std::string myRedirectURL;
    std::string myPostADUrl;
    std::string myPostRedirectURL;
    std::optional<std::string> myPictureName;
    vx::Prefab GlobalVariables;
    vx::TexturePtr preAdImage;
    vx::TexturePtr loadingImage, exitButton, backgroundTexture;
    vx::Ref<vx::SceneObject> ageVerificationCanvas, GDPRCanvas;
    std::string requestedAdType;
    float calculatePosition = 0;
    float myProportion = 1;
    float rotAngle = 0;
    float savedTime = 0;
    vx::Form form;
    bool noAgeGateShow = false;
    bool dieApp = false;
    bool preadAlreadyShown = false;
    int32_t waitFrames = 0;
    std::string redirect_cache_id;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    bool stopGUI = false;

    void awake() override;
    void start() override;
    void update() override;
    void onGui() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    // The age and consent check: the gate or the consent screen when an answer is missing,
    // otherwise "go".
    void ageVerif();
    // Google Play services reachable (the availability check answers success).
    bool IsPlayServicesAvailable();

    vx::Task GetAndroidPreAd();
    vx::Task getRedirect(std::string url, std::optional<std::string> query);
    void QuitWait();

    // Portrait unless the screen is wider than tall (or the platform reports a landscape
    // orientation).
    bool portrait() const;

private:
    void applyAgeSettingsAtCreation();
    void applyStoredAgeState();
    void continueAction();
    void goOn();
    void trace(const std::string& line);

    // The pre-roll task's steps.
    void pictureFromCache(const std::string& directory, bool matchOrientation);
    bool pictureFromLink(const std::string& link, const std::string& directory);
    vx::Task downloadPicture(std::string link, std::string directory, std::optional<std::string> cacheFile);
    void logShown();

    // The GUI pass's parts.
    void drawVersionLabel();
    bool drawSpinner();
    void drawPage();
    void reportPage(bool onScreen);

    bool pageOnScreen_ = false;
};

}  // namespace VorlaneBridge
