/*
 * Turns the app's settings into the query string and copies the results to the global object.
 * Empty settings are filled first, then names are cleaned, and the query is built in
 * identity.myQuery from those cleaned values and the platform's device data. The version part is
 * added last, and only then does the query reach global_app_query. Whether the global object
 * already exists decides between "pread" and "postad".
 */
#include "shell/AppIdentity.h"

#include <regex>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"
#include "shell/About.h"
#include "shell/GlobalVariables.h"

namespace vx {
namespace {

std::string missingWarning(std::string_view setting) {
    return "NO " + std::string(setting) + " in CallJavaBridge FOUND!!!! - Setting id to standard id.";
}

void defaultWhenEmpty(std::string& value, std::string_view fallback, std::string_view setting, Log& log) {
    if (!value.empty()) return;
    log.warning(missingWarning(setting));
    value = fallback;
}

About* findAbout(World& world) {
    SceneObject* object = world.find(About::kObjectName);
    return object ? object->getComponent<About>() : nullptr;
}

}  // namespace

void applyBundleIdentifierDefault(AppIdentity& identity, Log& log) {
    defaultWhenEmpty(identity.myBundleIdentifierAndroid, AppIdentity::kDefaultBundleIdentifier,
                     "myBundleIdentifierAndroid", log);
}

void applyIdentityDefaults(AppIdentity& identity, Log& log) {
    defaultWhenEmpty(identity.myAppVersion, AppIdentity::kDefaultVersion, "myAppVersion", log);
    defaultWhenEmpty(identity.myBundleVersion, AppIdentity::kDefaultVersion, "myBundleVersion", log);
    // A zero version code is only warned about; it stays 0 and goes into the query as
    // "app_code=0".
    if (identity.myBundleVersionCode == 0) log.warning(missingWarning("myBundleVersionCode"));
    defaultWhenEmpty(identity.myAppName, AppIdentity::kDefaultAppName, "myAppName", log);
}

// A global object that is already there means that an earlier start scene made it, since it
// outlives scene loads; that is how a return is told from a first start.
GlobalVariables& createGlobalObject(World& world, const Prefab& globalTemplate, AppIdentity& identity) {
    GlobalVariables* global = GlobalVariables::find(world);
    if (global) {
        identity.prePostAd = "postad";
    } else {
        SceneObject& made = world.instantiate(globalTemplate);
        made.setName(std::string(GlobalVariables::kObjectName));
        world.dontDestroyOnLoad(made);
        global = made.getComponent<GlobalVariables>();
        // The template may lack the component; adding it here means the returned reference has an
        // object behind it.
        if (!global) global = &made.addComponent<GlobalVariables>();
        identity.prePostAd = "pread";
    }
    global->global_postpread = identity.prePostAd;
    return *global;
}

void copyFamilyAndAge(GlobalVariables& global, const AppIdentity& identity) {
    if (identity.familyApp) global.familyApp = true;
    global.ageVerification = identity.ageVerification;
}

// Lower-casing comes first, because the pattern would otherwise remove capitals: "My App 2!"
// becomes "myapp2". A name with no ASCII letters or digits comes out empty.
std::string cleanAppName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    static const std::regex kNotAlphanumeric("[^a-z0-9]+");
    return std::regex_replace(lower, kNotAlphanumeric, "");
}

// "Pixel 7 (a)" becomes "Pixel7a". The separators "&" and "=" go as well, so a cleaned value
// cannot split the query.
std::string cleanIdentifier(std::string_view text) {
    static const std::regex kNotIdentifier("[^a-zA-Z0-9\\.]+");
    return std::regex_replace(std::string(text), kNotIdentifier, "");
}

// The cleaned name and identifier are written back, so identity, global object and query agree.
// Run it after the defaults, which look at the uncleaned settings.
void buildDeviceAndAppQuery(World& world, AppIdentity& identity, GlobalVariables& global) {
    identity.myAppName = cleanAppName(identity.myAppName);
    global.global_app_name = identity.myAppName;
    identity.myBundleIdentifierAndroid = cleanIdentifier(identity.myBundleIdentifierAndroid);

    const Platform& platform = world.platform();
    const DeviceInfo& device = platform.device;
    const std::string name = cleanIdentifier(device.deviceName);
    const std::string model = cleanIdentifier(device.deviceModel);
    const std::string type = cleanIdentifier(deviceTypeName(device.deviceType));
    const std::string os = cleanIdentifier(device.operatingSystem);

    // The device name serves as build model and brand as well; the device model appears only
    // inside the fingerprint.
    const std::string devicePart = "&build_fingerprint=device:" + name + ".model:" + model + ".type:" + type +
                                   "&build_model=" + name + "&build_brand=" + name +
                                   "&app_code=" + std::to_string(identity.myBundleVersionCode) +
                                   "&user_id=" + device.deviceUniqueIdentifier + "&sysos=" + os;
    // Assigns rather than appends, so anything already in myQuery is lost; the version part has to
    // be added afterwards.
    identity.myQuery = "own_apps=&app_ver=" + identity.myAppVersion + "&app_name=" + identity.myAppName +
                       "&app_id=" + identity.myBundleIdentifierAndroid +
                       "&app_la=" + std::string(systemLanguageName(platform.systemLanguage)) + devicePart;
    identity.myQuery += "&cpus=" + std::to_string(device.processorCount) +
                        "&smemory=" + std::to_string(device.systemMemorySize) +
                        "&gmemory=" + std::to_string(device.graphicsMemorySize);

    global.global_app_build_id = identity.myBundleIdentifierAndroid;
    global.TagForChildDirectedTreatment = identity.TagForChildDirectedTreatment;
}

void readVersionPatch(World& world, AppIdentity& identity) {
    const About* about = findAbout(world);
    // Both branches give at least 145.4, as patchVersion has the same floor.
    identity.versionPatch = shortestText(about ? about->patchVersion() : About::kLowestPatchVersion);
}

void loadGamePackageVersion(World& world, AppIdentity& identity, bool debugOn) {
    TextResourcePtr resource = world.resources().loadText("VGPversion");
    if (!resource) {
        identity.VGPVersion = "<=14";
        return;
    }
    identity.VGPVersion = resource->text;
    // Line breaks and tabs are removed wherever they stand, so the text fits the one-line label;
    // spaces stay.
    std::erase(identity.VGPVersion, '\n');
    std::erase(identity.VGPVersion, '\t');
    if (debugOn) world.log().log("Pread -----VGP VERSION: " + identity.VGPVersion);
}

// Uses the text About stored in awake, so About must have woken before this. Each call appends
// again, so call it once per built query.
void appendVersionPart(World& world, AppIdentity& identity, GlobalVariables& global) {
    if (const About* about = findAbout(world)) identity.myQuery += "&" + about->alltogether;
    global.global_app_query = identity.myQuery;
}

// With both fallbacks in use the label reads "145.4 <=14".
std::string versionLabel(const AppIdentity& identity) { return identity.versionPatch + " " + identity.VGPVersion; }

}  // namespace vx
