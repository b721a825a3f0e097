#pragma once
// The app's identity as the start-scene bridge holds it, and the steps that turn it into the
// global object and the app query string. The bridge calls these in its own order:
//   creation:    applyBundleIdentifierDefault, (its age rules), applyIdentityDefaults,
//                createGlobalObject, copyFamilyAndAge, buildDeviceAndAppQuery, readVersionPatch
//   first start: loadGamePackageVersion, appendVersionPart
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"

namespace vx {

class GlobalVariables;
class Log;
class World;

struct AppIdentity {
    static constexpr std::string_view kDefaultAppName = "Test";
    static constexpr std::string_view kDefaultVersion = "1.0";
    static constexpr std::string_view kDefaultBundleIdentifier = "com.vorlane.testapp";

    std::string myAppName;
    std::string myAppVersion;
    std::string myBundleIdentifierAndroid;
    std::string myBundleVersion;
    int32_t myBundleVersionCode = 0;
    bool familyApp = false;
    bool ageVerification = true;
    bool TagForChildDirectedTreatment = false;
    std::string myQuery;
    std::string VGPVersion;
    std::string versionPatch;
    std::string prePostAd;
};

// Empty settings take their defaults, each with its warning, always written.
void applyBundleIdentifierDefault(AppIdentity& identity, Log& log);
// The remaining settings in the order app version, bundle version, version code, app name.
void applyIdentityDefaults(AppIdentity& identity, Log& log);

// Finds the global object ("postad") or makes it from `globalTemplate` and keeps it across
// scene loads ("pread"); the mode goes into `identity.prePostAd` and `global_postpread`.
GlobalVariables& createGlobalObject(World& world, const Prefab& globalTemplate, AppIdentity& identity);
// The family flag is only ever raised; the age flag is copied each time.
void copyFamilyAndAge(GlobalVariables& global, const AppIdentity& identity);

// The app name in lower case with everything but a-z and 0-9 removed.
std::string cleanAppName(std::string_view name);
// Everything but letters, digits and dots removed.
std::string cleanIdentifier(std::string_view text);

// Cleans the name and bundle identifier and writes the device and app part into `myQuery`.
void buildDeviceAndAppQuery(World& world, AppIdentity& identity, GlobalVariables& global);
// `versionPatch` from the "About" object's patch version (the framework's own when absent).
void readVersionPatch(World& world, AppIdentity& identity);
// `VGPVersion` from the text resource "VGPversion", "<=14" without it.
void loadGamePackageVersion(World& world, AppIdentity& identity, bool debugOn);
// Adds the version part of "About" when it exists, then publishes the query.
void appendVersionPart(World& world, AppIdentity& identity, GlobalVariables& global);

// The small version label of the start scene.
std::string versionLabel(const AppIdentity& identity);

}  // namespace vx
