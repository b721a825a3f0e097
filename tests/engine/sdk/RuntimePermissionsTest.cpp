/*
 * Checks that a permission check answers from a table of preset answers, with a default for names
 * not in it, until a request is made, and from then on with the decision that request returned.
 * The plugin object is shared by its world, so the table has to be filled before the first query.
 * The last test follows a request into the frame loop, where components hear of a pause and a
 * resume.
 */
#include "engine/sdk/RuntimePermissions.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

TEST(RuntimePermissionsTest, ChecksAnswerFromTheTableUntilTheUserDecidesThenTheDecision) {
    test::TestWorld w;
    RuntimePermissions& plugin = RuntimePermissions::of(w.world());
    EXPECT_EQ(&RuntimePermissions::of(w.world()), &plugin);
    // First the answer before any request, then the user's decision: check gives ShouldAsk until
    // request returns Denied.
    plugin.answers["android.permission.RECORD_AUDIO"] = {PermissionState::ShouldAsk, PermissionState::Denied};
    plugin.defaultAnswer = {PermissionState::Denied, PermissionState::Granted};

    EXPECT_EQ(plugin.check("android.permission.RECORD_AUDIO"), PermissionState::ShouldAsk);
    EXPECT_EQ(plugin.check("android.permission.READ_EXTERNAL_STORAGE"), PermissionState::Denied);
    EXPECT_EQ(plugin.request("android.permission.RECORD_AUDIO"), PermissionState::Denied);
    EXPECT_EQ(plugin.check("android.permission.RECORD_AUDIO"), PermissionState::Denied);
    EXPECT_EQ(plugin.request("android.permission.READ_EXTERNAL_STORAGE"), PermissionState::Granted);
    EXPECT_EQ(plugin.check("android.permission.READ_EXTERNAL_STORAGE"), PermissionState::Granted);
    EXPECT_EQ(plugin.requested(), (std::vector<std::string>{"android.permission.RECORD_AUDIO",
                                                            "android.permission.READ_EXTERNAL_STORAGE"}));
}

class PauseWatcher : public Component {
public:
    std::vector<bool> seen;
    void onApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST(RuntimePermissionsTest, TheSystemDialogPausesAndResumesTheApp) {
    test::TestWorld w;
    auto& watcher = w->createObject("watcher").addComponent<PauseWatcher>();
    RuntimePermissions::of(w.world()).request("android.permission.RECORD_AUDIO");
    // Both callbacks have arrived after these two frames, pause before resume.
    w.runFrames(2);
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(w->platform().paused());
}

}  // namespace
}  // namespace vx
