/*
 * Checks that preferences outlive the world that set them, and that an unreadable file costs the
 * stored values but does not stop the world from starting.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

TEST(WorldSettings, SurviveARestartOfTheWorld) {
    TestWorld w;
    w->prefs().setFloat("m_distanceRun", 123.5f);
    w->prefs().setInt("VLmyAgeSelection", 1990);
    w->prefs().setString("VL_AGE_TAG", "T");
    w.restart();
    EXPECT_FLOAT_EQ(w->prefs().getFloat("m_distanceRun"), 123.5f);
    EXPECT_EQ(w->prefs().getInt("VLmyAgeSelection"), 1990);
    EXPECT_EQ(w->prefs().getString("VL_AGE_TAG"), "T");
    EXPECT_EQ(w->prefs().getInt("absent", 7), 7);
}

TEST(WorldSettings, CorruptFileStartsEmptyWithAWarning) {
    TestWorld w;
    w->prefs().setInt("kept", 1);
    auto file = w->prefs().file();
    // This restart gives a world that has changed no preference itself, before the file is
    // overwritten behind its back.
    w.restart();
    std::ofstream(file, std::ios::trunc) << "{ not json";
    w.restart();
    EXPECT_FALSE(w->prefs().hasKey("kept"));
    EXPECT_EQ(w.log().count(LogLevel::Warning), 1u);
    // The world must still be able to run frames after the warning.
    w.runFrames(3);
}

}  // namespace
}  // namespace vx::test
