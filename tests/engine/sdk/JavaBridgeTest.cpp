/*
 * Checks the calls that stand in for Java ones: the locale code, the availability switch and the
 * starting of intents. The platform's URL opener is replaced by one that records, so a test can
 * see what an intent would have opened.
 */
#include "engine/sdk/JavaBridge.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returning true reports the URL as opened.
        w->platform().urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    test::TestWorld w;
    JavaBridge& bridge = JavaBridge::of(w.world());
    std::vector<std::string> opened;
};

TEST_F(JavaBridgeTest, LocaleCodeIsThePlatformsThreeLetterCodeAndFailsWithoutOne) {
    w->platform().localeLanguageCode = "hin";
    EXPECT_EQ(bridge.defaultLocaleISO3Language(), "hin");
    w->platform().localeLanguageCode = "";
    EXPECT_THROW(bridge.defaultLocaleISO3Language(), JavaException);
    // A valid code is set again, so the exceptions that follow can only come from available being
    // false.
    w->platform().localeLanguageCode = "deu";
    bridge.available = false;
    EXPECT_THROW(bridge.defaultLocaleISO3Language(), JavaException);
    EXPECT_THROW(bridge.isGooglePlayServicesAvailable(), JavaException);
}

TEST_F(JavaBridgeTest, TheAppDetailsIntentOpensTheAppsDataDirectoryAndOtherIntentsThrow) {
    bridge.packageName = "com.t.app";
    Intent settings{std::string(Intent::kApplicationDetailsSettings), uriFromParts("package", "com.t.app", ""),
                    {std::string(Intent::kCategoryDefault)}, Intent::kFlagActivityNewTask};
    EXPECT_EQ(settings.data, "package:com.t.app");
    bridge.startActivity(settings);
    ASSERT_EQ(opened.size(), 1u);
    // The package URI is not passed on: the opener gets a file URL of the data directory instead.
    EXPECT_EQ(opened[0], "file://" + w->platform().persistentDataPath());
    ASSERT_EQ(bridge.startedActivities().size(), 1u);

    // Differs from the accepted intent only in its package, which no longer matches packageName.
    Intent otherApp = settings;
    otherApp.data = uriFromParts("package", "com.other", "");
    EXPECT_THROW(bridge.startActivity(otherApp), JavaException);
    Intent unknown{"android.intent.action.DIAL", "tel:123", {}, 0};
    EXPECT_THROW(bridge.startActivity(unknown), JavaException);
    // Still the one URL from before: the refused intents opened nothing.
    EXPECT_EQ(opened.size(), 1u);
    // With an empty fragment, as above, no "#" is added.
    EXPECT_EQ(uriFromParts("package", "a", "frag"), "package:a#frag");
}

}  // namespace
}  // namespace vx
