// The bridge's creation, first start, age and consent check, continue action and quitting.
#include "bridge/CallJavaBridge.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/JavaBridge.h"
#include "shell/Calendar.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizeScreen.h"
#include "shell/PostRollQuit.h"
#include "shell/loadingActivityIndicator.h"
#include "web/ServerHosts.h"

namespace VorlaneBridge {
namespace {

// GetAndroidPreAd reads this key by its literal text, so a change here must be made there too. A
// stored 0 counts as no answer, for the year and for the consent alike.
constexpr const char* kYearKey = "VLAVerification";
constexpr const char* kSelectionKey = "VLmyAgeSelection";
constexpr const char* kConsentKey = "VLGDPRset";
// A year above 0 passes for an answered gate, so storing this one keeps GetAndroidPreAd from
// waiting for the player.
constexpr int kSkippedGateYear = 1900;
constexpr int kChildAge = 4;

bool runsThisBridge(vx::RuntimePlatform platform) {
    return platform == vx::RuntimePlatform::Android || platform == vx::RuntimePlatform::WindowsEditor ||
           platform == vx::RuntimePlatform::OSXEditor;
}

void hideIfFound(vx::World& world, std::string_view name) {
    if (vx::SceneObject* object = world.find(name)) object->setActive(false);
}

void setActive(const vx::Ref<vx::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void CallJavaBridge::trace(const std::string& line) {
    if (debugOn) world().log().log(line);
}

// The order counts: empty addresses are filled before post-roll mode copies them, and the age
// settings are final before they are copied to the global object. On a platform this bridge does
// not serve, the component switches itself off first and does nothing more.
void CallJavaBridge::awake() {
    vx::World& w = world();
    if (!runsThisBridge(w.platform().runtimePlatform)) {
        setEnabled(false);
        return;
    }
    // The age gate and the consent screen hand the start-up back by this name.
    answer("ageVerif", [this] { ageVerif(); });
    std::vector<CallJavaBridge*> bridges;
    w.findObjectsOfType(bridges);
    if (bridges.size() > 1) w.destroy(&object());
    if (!useOptimizer) {
        hideIfFound(w, vx::OptimizeScreen::kObjectName);
        hideIfFound(w, "Background Screen Optimizer");
    }
    form.clear();
    applyBundleIdentifierDefault(*this, w.log());
    w.prefs().setInt("vlratingNoMoreSession", 0);
    applyAgeSettingsAtCreation();
    applyIdentityDefaults(*this, w.log());

    const std::string& server = VorlaneWeb::ServerHosts::of(w).androidAdServer;
    if (myPreADUrl.empty()) myPreADUrl = server + kPreAdPath;
    if (myRedirectURL.empty()) myRedirectURL = server + kRedirectPath;
    if (myPostADUrl.empty()) myPostADUrl = server + kPostAdPath;
    if (myPostRedirectURL.empty()) myPostRedirectURL = server + kRedirectPath;
    vx::GlobalVariables& global = createGlobalObject(w, GlobalVariables, *this);
    // Post-roll takes over the pre-roll's two address fields, so the request and the click code
    // need no case of their own for the address.
    if (prePostAd == "postad") {
        myPreADUrl = myPostADUrl;
        myRedirectURL = myPostRedirectURL;
    }
    copyFamilyAndAge(global, *this);
    buildDeviceAndAppQuery(w, *this, global);
    readVersionPatch(w, *this);
    if (vx::loadingActivityIndicator* indicator = vx::loadingActivityIndicator::find(w)) indicator->setEnabled(false);
}

// The gate is looked up by name first, then through the preset reference. A gate in use is stored
// in ageVerificationCanvas, because later hiding and showing goes through that field.
void CallJavaBridge::applyAgeSettingsAtCreation() {
    if (myBundleIdentifierAndroid.find(".underground") != std::string::npos) familyApp = ageVerification = false;
    vx::SceneObject* gate = world().find("Vorlane Age Verification");
    if (!gate && ageVerificationCanvas) gate = ageVerificationCanvas.get();
    if (!gate) return;
    gate->setActive(ageVerification);
    if (ageVerification) ageVerificationCanvas = vx::ref(gate);
}

// The task is started last because it reads the stored year, which applyStoredAgeState may write
// or erase, and the query text held by the global object.
void CallJavaBridge::start() {
    trace("Pread ----- Start");
    applyStoredAgeState();
    vx::World& w = world();
    loadGamePackageVersion(w, *this, debugOn);
    if (vx::GlobalVariables* global = vx::GlobalVariables::find(w)) appendVersionPart(w, *this, *global);
    w.prefs().setInt("HomeButtonPressedInGame", 0);
    trace("Pread ----- Start at the End");
    startTask(GetAndroidPreAd());
}

void CallJavaBridge::applyStoredAgeState() {
    vx::World& w = world();
    vx::Prefs& prefs = w.prefs();
    vx::GlobalVariables* global = vx::GlobalVariables::find(w);
    const int year = vx::currentYear(w);
    // In 2024 this stores the year 2020, the selection 4 and consent 1, so ageVerif finds both
    // answers and goes straight to the level.
    if (TagForChildDirectedTreatment) {
        prefs.setInt(kYearKey, year - kChildAge);
        prefs.setInt(kConsentKey, 1);
        prefs.setInt(kSelectionKey, kChildAge);
        if (global) global->ageVerifYear = year - kChildAge;
    }
    // A year without consent is a gate left half answered: all three answers go, so that the
    // player is asked again from the beginning.
    if (ageVerification && prefs.getInt(kYearKey) > 0 && prefs.getInt(kConsentKey) == 0 && !TagForChildDirectedTreatment) {
        prefs.deleteKey(kSelectionKey);
        prefs.deleteKey(kConsentKey);
        prefs.deleteKey(kYearKey);
    }
    // This follows the erasing above, so a year dropped there is replaced by 1900 in the same
    // start. The consent stays unset, and ageVerif then shows the consent screen instead of the
    // gate.
    if (noAgeGateShow && prefs.getInt(kYearKey) <= 0 && !TagForChildDirectedTreatment) {
        prefs.setInt(kYearKey, kSkippedGateYear);
        if (global) global->ageVerifYear = kSkippedGateYear;
        prefs.deleteKey(kSelectionKey);
        prefs.deleteKey(kConsentKey);
    }
    prefs.save();
    // A gate answered in an earlier run is not on screen: hidden, it neither takes the taps
    // nor quits the app on Back while the pre-roll page loads above it.
    if (prefs.getInt(kYearKey) > 0) setActive(ageVerificationCanvas, false);
    // The ad components read the user's year from the global object: a passed gate gives it
    // now, also on the roads into the game that skip the check (offline, no picture).
    if (global && prefs.getInt(kYearKey) > 0 && prefs.getInt(kConsentKey) != 0) global->ageVerifYear = prefs.getInt(kYearKey);
}

// No year brings up the gate, a year without consent brings up the consent screen, and both
// together load the level. It runs again through the "ageVerif" answer registered in awake, and so
// moves one screen further each time.
void CallJavaBridge::ageVerif() {
    vx::Prefs& prefs = world().prefs();
    const int year = prefs.getInt(kYearKey);
    if (year != 0) {
        setActive(ageVerificationCanvas, false);
        if (prefs.getInt(kConsentKey) != 0) {
            if (vx::GlobalVariables* global = vx::GlobalVariables::find(world())) global->ageVerifYear = year;
            myloadLevel();
            return;
        }
        setActive(GDPRCanvas, true);
    } else {
        setActive(ageVerificationCanvas, true);
    }
    // drawPage switches both canvases off whenever it draws, so without stopGUI the screen just
    // opened would vanish again. The flag also keeps update from acting on Back.
    preAdImage.reset();
    stopGUI = true;
}

void CallJavaBridge::continueAction() {
    if (prePostAd == "postad") QuitWait();
    else if (familyApp || !ageVerification) myloadLevel();
    else ageVerif();
}

// Unlike continueAction, this skips the age and consent check. GetAndroidPreAd uses it once the
// gate has just been answered, for family apps without a gate, and when a failed request leaves no
// cached picture.
void CallJavaBridge::goOn() {
    if (prePostAd == "postad") QuitWait();
    else myloadLevel();
}

void CallJavaBridge::QuitWait() {
    trace("CallJavaBridge: quit now");
    dieApp = true;
    // The rate-it-now dialog may still ask the player: the page then leaves the screen to it.
    if (vx::quitApp(world())) stopGUI = true;
}

bool CallJavaBridge::IsPlayServicesAvailable() {
    try {
        return vx::JavaBridge::of(world()).isGooglePlayServicesAvailable() == vx::JavaBridge::kPlayServicesSuccess;
    } catch (const vx::JavaException&) {
        return false;
    }
}

// A 1920 by 1080 screen is landscape under auto-rotation, but counts as portrait when the platform
// reports a fixed orientation other than the two landscape ones. A square screen is portrait
// unless one of those two is reported.
bool CallJavaBridge::portrait() const {
    const vx::Platform& p = world().platform();
    const bool landscapeOrientation =
        p.orientation == vx::ScreenOrientation::LandscapeLeft || p.orientation == vx::ScreenOrientation::LandscapeRight;
    const bool fixedOrientation = p.orientation != vx::ScreenOrientation::AutoRotation && p.orientation != vx::ScreenOrientation::Unknown;
    return (p.screenHeight >= p.screenWidth || fixedOrientation) && !landscapeOrientation;
}

void CallJavaBridge::update() {
    if (world().input().getKeyUp(vx::Key::Escape) && !stopGUI) continueAction();
}

// Coming back to the app ends post-roll mode: from then on Back and the page's buttons lead to the
// level instead of quitting.
void CallJavaBridge::onApplicationPause(bool paused) {
    if (!paused) prePostAd = "pread";
}

void CallJavaBridge::onDestroy() { reportPage(false); }

}  // namespace VorlaneBridge
