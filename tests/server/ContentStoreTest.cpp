#include "server/ContentStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::server {
namespace {

void writeApp(const std::filesystem::path& folder, const std::string& appId, const std::string& json) {
    std::filesystem::create_directories(folder / "apps");
    const auto temp = folder / "apps" / (appId + ".json.tmp");
    std::ofstream(temp) << json;
    std::filesystem::rename(temp, folder / "apps" / (appId + ".json"));
}

void writeDefault(const std::filesystem::path& folder, const std::string& json) {
    writeApp(folder, "default", json);
}

TEST(ContentStoreTest, RecheckIntervalHoldsTheLoadedContent) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 1})");
    const auto clock = std::make_shared<ManualClock>();
    ContentStore everyRequest(dir.path(), std::chrono::milliseconds(0), clock);
    ContentStore hourly(dir.path(), std::chrono::hours(1), clock);
    EXPECT_EQ(everyRequest.forApp("a")->at("v"), 1);
    EXPECT_EQ(hourly.forApp("a")->at("v"), 1);

    writeDefault(dir.path(), R"({"v": 22})");
    EXPECT_EQ(everyRequest.forApp("a")->at("v"), 22);
    EXPECT_EQ(hourly.forApp("a")->at("v"), 1);
    // Apps without a file of their own share the default's loaded content.
    EXPECT_EQ(hourly.forApp("b")->at("v"), 1);
    clock->advance(std::chrono::hours(1));
    EXPECT_EQ(hourly.forApp("b")->at("v"), 22);
}

TEST(ContentStoreTest, ManyUnknownAppsAllGetTheDefaultAndTakeNoCacheEntry) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 3})");
    writeApp(dir.path(), "known", R"({"v": 4})");
    ContentStore store(dir.path());
    EXPECT_EQ(store.forApp("known")->at("v"), 4);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(store.forApp("app" + std::to_string(i))->at("v"), 3) << i;
    EXPECT_EQ(store.cachedApps(), 1u);
    EXPECT_EQ(store.forApp("known")->at("v"), 4);
}

// Past its size the cache keeps what it holds and serves the other apps from their files: every
// app still gets its own content, edits included.
TEST(ContentStoreTest, ContentStaysCorrectPastTheCacheSize) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 0, "shared": "yes"})");
    constexpr int kApps = 12;
    for (int i = 0; i < kApps; ++i) writeApp(dir.path(), "app" + std::to_string(i), R"({"v": )" + std::to_string(i) + "}");
    ContentStore store(dir.path(), std::chrono::milliseconds(0), nullptr, 4);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kApps; ++i) {
            const auto content = store.forApp("app" + std::to_string(i));
            ASSERT_EQ(content->at("v"), i) << round;
            ASSERT_EQ(content->at("shared"), "yes");
        }
    }
    EXPECT_EQ(store.cachedApps(), 4u);
    writeApp(dir.path(), "app11", R"({"v": 111})");
    writeApp(dir.path(), "app0", R"({"v": 100})");
    EXPECT_EQ(store.forApp("app11")->at("v"), 111);
    EXPECT_EQ(store.forApp("app0")->at("v"), 100);
    // A new app's file is found, and a removed one falls back to the default.
    writeApp(dir.path(), "late", R"({"v": 7})");
    EXPECT_EQ(store.forApp("late")->at("v"), 7);
    std::filesystem::remove(dir.path() / "apps" / "app3.json");
    EXPECT_EQ(store.forApp("app3")->at("v"), 0);
}

TEST(ContentStoreTest, BrokenJsonCountsAsEmpty) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": )");
    ContentStore store(dir.path());
    EXPECT_TRUE(store.forApp("a")->empty());
}

}  // namespace
}  // namespace vx::server
