#include "server/ContentStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::server {
namespace {

void writeDefault(const std::filesystem::path& folder, const std::string& json) {
    std::filesystem::create_directories(folder / "apps");
    const auto temp = folder / "apps" / "default.json.tmp";
    std::ofstream(temp) << json;
    std::filesystem::rename(temp, folder / "apps" / "default.json");
}

TEST(ContentStoreTest, RecheckIntervalHoldsTheLoadedContent) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 1})");
    ContentStore everyRequest(dir.path());
    ContentStore hourly(dir.path(), std::chrono::hours(1));
    EXPECT_EQ(everyRequest.forApp("a")->at("v"), 1);
    EXPECT_EQ(hourly.forApp("a")->at("v"), 1);

    writeDefault(dir.path(), R"({"v": 22})");
    EXPECT_EQ(everyRequest.forApp("a")->at("v"), 22);
    EXPECT_EQ(hourly.forApp("a")->at("v"), 1);
    // Apps without a file of their own share the default's loaded content.
    EXPECT_EQ(hourly.forApp("b")->at("v"), 1);
}

TEST(ContentStoreTest, ManyUnknownAppsAllGetTheDefault) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 3})");
    ContentStore store(dir.path());
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(store.forApp("app" + std::to_string(i))->at("v"), 3) << i;
}

TEST(ContentStoreTest, BrokenJsonCountsAsEmpty) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": )");
    ContentStore store(dir.path());
    EXPECT_TRUE(store.forApp("a")->empty());
}

}  // namespace
}  // namespace vx::server
