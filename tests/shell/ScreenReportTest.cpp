/*
 * Checks two producers of summary JSON: a log, one per world, of when screens were shown and
 * closed, and a snapshot of the preferences limited to the framework's keys. The log takes its
 * times from the world's clock, so the frames run between the calls decide the expected numbers.
 */
#include "shell/ScreenReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "shell/StoredKeys.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

TEST(ScreenReportTest, EntriesKeepShowOrderAndCloseTheNewestOpenOne) {
    test::TestWorld w({.step = 0.25});
    ScreenReport& report = ScreenReport::of(w.world());
    EXPECT_EQ(&ScreenReport::of(w.world()), &report);

    report.shown("preroll");
    w.runFrames(1);
    report.shown("preroll");  // already open: no second entry
    report.shown("ageGate");
    w.runFrames(1);
    report.closed("preroll");
    report.closed("consent");  // never shown: nothing happens
    w.runFrames(1);
    report.shown("preroll");
    EXPECT_TRUE(report.isOpen("preroll"));
    EXPECT_TRUE(report.isOpen("ageGate"));

    nlohmann::json out;
    report.writeSummary(out);
    EXPECT_EQ(report.summaryKey(), "screens");
    // With 0.25 s a frame, "preroll" closes after two frames at 0.5 and opens again after three at
    // 0.75. These steps are exact in binary, so comparing for equality works.
    EXPECT_EQ(out, nlohmann::json::parse(R"([
        {"screen": "preroll", "shown": 0.0, "closed": 0.5},
        {"screen": "ageGate", "shown": 0.25, "closed": null},
        {"screen": "preroll", "shown": 0.75, "closed": null}])"));
}

TEST(StoredKeysTest, SummaryHoldsTheFrameworkKeysPresentWithTheirStoredTypes) {
    test::TestWorld w;
    ASSERT_FALSE(frameworkStoredKeys().empty());
    const std::string key(frameworkStoredKeys().front());
    EXPECT_EQ(storedKeysSummary(w->prefs()), nlohmann::json::object());
    w->prefs().setInt(key, 3);
    w->prefs().setString("not a framework key", "x");
    EXPECT_EQ(storedKeysSummary(w->prefs()), (nlohmann::json{{key, 3}}));
    w->prefs().setString(key, "text");
    EXPECT_EQ(storedKeysSummary(w->prefs()), (nlohmann::json{{key, "text"}}));
}

}  // namespace
}  // namespace vx
