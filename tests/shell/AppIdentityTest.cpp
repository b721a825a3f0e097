/*
 * Checks how app settings and device data turn into the global object and the query string it
 * carries. The fixture sets up a device and an identity, runs the entry steps in a fixed order,
 * and the tests then look at the query, the global object, the log and the identity itself, which
 * the steps modify. The world belongs to the fixture, so a second entry within one test meets the
 * global object left by the first.
 */
#include "engine/log/Log.h"
#include "shell/AppIdentity.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"
#include "shell/About.h"
#include "shell/GlobalVariables.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

const Prefab kGlobalTemplate = makePrefab("Global", [](SceneObject& o) { o.addComponent<GlobalVariables>(); });

// Cuts the query at each '&' and keeps what stands before the '='. A piece without '=' counts
// whole, and a leading or doubled '&' gives an empty key, so stray separators make the comparison
// with the expected keys fail.
std::vector<std::string> keysOf(const std::string& query) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (true) {
        const size_t amp = query.find('&', start);
        const std::string piece = query.substr(start, amp == std::string::npos ? amp : amp - start);
        keys.push_back(piece.substr(0, piece.find('=')));
        if (amp == std::string::npos) return keys;
        start = amp + 1;
    }
}

// Searches for the key with its leading '&', so that it cannot match the tail of a longer key; the
// first key of a query has no '&' and is therefore reported as absent. In "a=1&b=2" the key "b" is
// found at 3, and its value starts at 3 + 1 + 2 = 6. For the last value the inner find gives npos,
// and substr stops at the end of the string.
std::string valueOf(const std::string& query, const std::string& key) {
    const size_t at = query.find("&" + key + "=");
    if (at == std::string::npos) return "<absent>";
    const size_t start = at + key.size() + 2;
    return query.substr(start, query.find('&', start) - start);
}

// Compared as a sequence, so the order counts as well as the names.
const std::vector<std::string> kDeviceAndAppKeys = {
    "own_apps", "app_ver", "app_name", "app_id", "app_la", "build_fingerprint", "build_model",
    "build_brand", "app_code", "user_id", "sysos", "cpus", "smemory", "gmemory"};
const std::vector<std::string> kVersionKeys = {"vavl", "vaam", "vavlva", "vawa", "vagps"};

// One entry into the start scene, as the bridge runs the steps.
class AppIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several values hold spaces, brackets, dashes or slashes on purpose, to give the cleaning
        // something to remove.
        DeviceInfo& device = w_->platform().device;
        device.deviceName = "Phone X (2)";
        device.deviceModel = "Model-7";
        device.deviceType = DeviceType::Handheld;
        device.deviceUniqueIdentifier = "id-1_2";
        device.operatingSystem = "Android OS 13 / API-33";
        device.processorCount = 8;
        device.systemMemorySize = 3712;
        device.graphicsMemorySize = 1024;
        w_->platform().systemLanguage = SystemLanguage::German;
        identity_.myAppName = "Sky Racer 3D!";
        identity_.myAppVersion = "2.1-b";
        identity_.myBundleIdentifierAndroid = "com.example.my-game_2";
        identity_.myBundleVersion = "2.1";
        identity_.myBundleVersionCode = 21;
    }

    // The defaults come before the global object and the query, which have to see the filled-in
    // settings. The version part comes last because it is appended to the finished device and app
    // query. The identity is changed in place, so tests can read results such as versionPatch from
    // it afterwards.
    GlobalVariables& enter(AppIdentity& identity) {
        applyBundleIdentifierDefault(identity, w_.log());
        applyIdentityDefaults(identity, w_.log());
        GlobalVariables& global = createGlobalObject(w_.world(), kGlobalTemplate, identity);
        copyFamilyAndAge(global, identity);
        buildDeviceAndAppQuery(w_.world(), identity, global);
        readVersionPatch(w_.world(), identity);
        loadGamePackageVersion(w_.world(), identity, false);
        appendVersionPart(w_.world(), identity, global);
        return global;
    }

    // Must be called before enter() for the version keys to reach the query.
    void addAbout() { w_->createObject("About").addComponent<About>(); }

    test::TestWorld w_;
    AppIdentity identity_;
};

TEST_F(AppIdentityTest, NameIdentifierAndDeviceNameAreCleaned) {
    // The cleaning differs by field. The app name is also put in lower case, the bundle identifier
    // keeps its dots but loses '-' and '_', and the system name loses its slash too, while the app
    // version and the user id pass through unchanged.
    GlobalVariables& global = enter(identity_);
    const std::string& q = global.global_app_query;
    EXPECT_EQ(global.global_app_name, "skyracer3d");
    EXPECT_EQ(valueOf(q, "app_name"), "skyracer3d");
    EXPECT_EQ(global.global_app_build_id, "com.example.mygame2");
    EXPECT_EQ(valueOf(q, "app_id"), "com.example.mygame2");
    EXPECT_EQ(valueOf(q, "build_fingerprint"), "device:PhoneX2.model:Model7.type:Handheld");
    EXPECT_EQ(valueOf(q, "build_model"), "PhoneX2");
    EXPECT_EQ(valueOf(q, "build_brand"), "PhoneX2");
    EXPECT_EQ(valueOf(q, "app_ver"), "2.1-b");
    EXPECT_EQ(valueOf(q, "user_id"), "id-1_2");
    EXPECT_EQ(valueOf(q, "sysos"), "AndroidOS13API33");
    EXPECT_EQ(valueOf(q, "app_la"), "German");
    EXPECT_EQ(valueOf(q, "app_code"), "21");
}

TEST_F(AppIdentityTest, QueryKeysInOrderWithTheVersionPartOfAbout) {
    addAbout();
    const std::string q = enter(identity_).global_app_query;
    std::vector<std::string> expected = kDeviceAndAppKeys;
    expected.insert(expected.end(), kVersionKeys.begin(), kVersionKeys.end());
    EXPECT_EQ(keysOf(q), expected);
    EXPECT_TRUE(q.ends_with("&vavl=145.4&vaam=700&vavlva=121&vawa=20160105&vagps=1820")) << q;
}

TEST_F(AppIdentityTest, WithoutAboutTheQueryEndsWithTheGraphicsMemory) {
    const std::string q = enter(identity_).global_app_query;
    EXPECT_EQ(keysOf(q), kDeviceAndAppKeys);
    EXPECT_TRUE(q.ends_with("&gmemory=1024")) << q;
    // The patch version is read even when no About object exists; only the query part depends on
    // it.
    EXPECT_EQ(identity_.versionPatch, "145.4");
}

TEST_F(AppIdentityTest, EmptySettingsTakeDefaultsWithWarningsInOrder) {
    AppIdentity empty;
    GlobalVariables& global = enter(empty);
    std::vector<std::string> warnings;
    for (const LogEntry& e : w_.log().entries())
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    const char* tail = " in CallJavaBridge FOUND!!!! - Setting id to standard id.";
    // The identifier's warning is first because its default is applied in a step of its own, ahead
    // of the other four.
    EXPECT_EQ(warnings, (std::vector<std::string>{std::string("NO myBundleIdentifierAndroid") + tail,
                                                  std::string("NO myAppVersion") + tail,
                                                  std::string("NO myBundleVersion") + tail,
                                                  std::string("NO myBundleVersionCode") + tail,
                                                  std::string("NO myAppName") + tail}));
    EXPECT_EQ(global.global_app_name, "test");
    EXPECT_EQ(global.global_app_build_id, AppIdentity::kDefaultBundleIdentifier);
    EXPECT_EQ(empty.myBundleVersion, "1.0");
    EXPECT_EQ(valueOf(global.global_app_query, "app_ver"), "1.0");
    EXPECT_EQ(valueOf(global.global_app_query, "app_code"), "0");
}

TEST_F(AppIdentityTest, GamePackageVersionLabel) {
    addAbout();
    enter(identity_);
    EXPECT_EQ(versionLabel(identity_), "145.4 <=14");

    // Until this resource exists the label ends in "<=14". Afterwards it shows the resource's text
    // with the trailing newline removed.
    w_->resources().addText("VGPversion", {'1', '5', '\n'});
    AppIdentity again = identity_;
    loadGamePackageVersion(w_.world(), again, true);
    EXPECT_EQ(versionLabel(again), "145.4 15");
    EXPECT_TRUE(w_.log().contains("Pread -----VGP VERSION: 15"));
}

TEST_F(AppIdentityTest, SecondEntryFindsTheObjectAndKeepsTheFamilyFlag) {
    identity_.familyApp = true;
    identity_.ageVerification = false;
    GlobalVariables& first = enter(identity_);
    EXPECT_EQ(first.global_postpread, "pread");
    EXPECT_EQ(first.objectName(), GlobalVariables::kObjectName);
    // Set by hand as a marker: if the second entry made a new object or reset this one, the year
    // would be lost.
    first.ageVerifYear = 1990;

    AppIdentity second;
    second.familyApp = false;
    second.ageVerification = true;
    GlobalVariables& again = enter(second);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(second.prePostAd, "postad");
    EXPECT_EQ(again.global_postpread, "postad");
    // The two flags behave differently on a second entry: familyApp stays true although the new
    // identity says false, while ageVerification follows the new identity.
    EXPECT_TRUE(again.familyApp);
    EXPECT_TRUE(again.ageVerification);
    EXPECT_EQ(again.ageVerifYear, 1990);
}

TEST_F(AppIdentityTest, GlobalObjectSurvivesSceneLoadsAndKeepsTheDeviceAwake) {
    w_->setBuildList({{"PrePostAd", [](World&) {}}, {"Game", [](World&) {}}});
    w_->loadScene(0);
    w_.runFrames(1);
    enter(identity_);
    addAbout();
    EXPECT_EQ(w_->platform().sleepTimeout, SleepTimeout::NeverSleep);
    w_->loadScene(1);
    w_.runFrames(2);
    // About is an ordinary scene object, so its disappearance proves that the load really cleared
    // the scene which the global object outlived.
    EXPECT_EQ(w_->find(About::kObjectName), nullptr);
    ASSERT_NE(GlobalVariables::find(w_.world()), nullptr);
    EXPECT_EQ(GlobalVariables::find(w_.world())->global_app_name, "skyracer3d");
}

TEST(AboutTest, CleanAndPatchVersion) {
    EXPECT_EQ(About::clean("a.b/c-d e_f"), "abcdef");
    About about;
    EXPECT_EQ(about.versionPart(), "vavl=145.4&vaam=700&vavlva=121&vawa=20160105&vagps=1820");
    about.verVorlane = 140;
    // A value below 145.4 is raised to it, as 140 is here, while the higher 146.25 is kept. 146.25
    // is exact in binary, so the comparison and the printed text need no tolerance.
    EXPECT_EQ(about.patchVersion(), 145.4f);
    about.verVorlane = 146.25f;
    EXPECT_EQ(about.patchVersion(), 146.25f);
    // Twelve characters cover "vavl=146.25&"; the closing '&' shows that no further digits follow.
    EXPECT_EQ(about.versionPart().substr(0, 12), "vavl=146.25&");
}

}  // namespace
}  // namespace vx
