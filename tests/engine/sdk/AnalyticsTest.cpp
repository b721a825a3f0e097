/*
 * Checks that logged events are kept in memory and also appended to a file as one JSON object per
 * line, and that a file that cannot be written does not cost the copy in memory.
 */
#include "engine/sdk/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

// Splits at raw newlines, so an event whose newline was not escaped would break in two and make
// parse throw.
std::vector<nlohmann::json> linesOf(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsTest, EventsAreKeptAndAppendedAsJsonLinesInTheDataDirectory) {
    test::TestWorld w;
    Analytics& analytics = w->addSystem(Analytics::forWorld(w.world()));
    EXPECT_EQ(w->system<Analytics>(), &analytics);
    EXPECT_EQ(analytics.file(), std::filesystem::path(w->platform().persistentDataPath()) / "analytics.jsonl");

    analytics.logEvent("appspot", "appspot_click", "id=com.t.a");
    analytics.logEvent("prepostAd", "prepostad", "quote \" and\nline");

    EXPECT_EQ(analytics.events(), (std::vector<AnalyticsEvent>{{"appspot", "appspot_click", "id=com.t.a"},
                                                               {"prepostAd", "prepostad", "quote \" and\nline"}}));
    // Read while analytics is still alive, so each event has to reach the file without waiting for
    // the destructor.
    const auto lines = linesOf(analytics.file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], (nlohmann::json{{"event", "prepostAd"}, {"parameter", "prepostad"}, {"value", "quote \" and\nline"}}));
    EXPECT_TRUE(analytics.fileHealthy());
}

TEST(AnalyticsTest, UnwritableFileStillKeepsTheEvent) {
    test::TempDir dir;
    // Nothing creates the "missing" folder, so the file cannot be opened.
    Analytics analytics(dir.path() / "missing" / "analytics.jsonl");
    analytics.logEvent("e", "p", "v");
    EXPECT_FALSE(analytics.fileHealthy());
    EXPECT_EQ(analytics.events().size(), 1u);
}

}  // namespace
}  // namespace vx
