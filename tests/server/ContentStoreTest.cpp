/*
 * Drives a content store over a temporary folder of JSON files and checks what each app is given
 * after files are written, edited, broken or removed. The helpers at the top put files under
 * "apps" and read one top-level member back through the store, so the tests compare plain JSON
 * values. The store under test lays an app's file over the default's, rechecks files after an
 * interval and caches a limited number of apps. A test sets up its own folder and store, and the
 * order of writes and reads inside it matters, since a read may load content that a later write
 * must replace.
 */
#include "server/ContentStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::server {
namespace {

// Writes the text under a temporary name and renames it into place, so a store reading at that
// moment finds the old file or the whole new one. The unnamed stream is destroyed at the end of
// its statement, which flushes and closes the file before the rename.
void writeApp(const std::filesystem::path& folder, const std::string& appId, const std::string& json) {
    std::filesystem::create_directories(folder / "apps");
    const auto temp = folder / "apps" / (appId + ".json.tmp");
    std::ofstream(temp) << json;
    std::filesystem::rename(temp, folder / "apps" / (appId + ".json"));
}

// The default content is the file of an app named "default", in the same folder as the others.
void writeDefault(const std::filesystem::path& folder, const std::string& json) {
    writeApp(folder, "default", json);
}

// The app's top-level member `name`, null when it has none.
nlohmann::json member(ContentStore& store, std::string_view appId, std::string_view name) {
    // Holds on to the content while `value` points into it; the caller gets a copy.
    const auto content = store.forApp(appId);
    const nlohmann::json* value = content->find(name);
    // A missing member and one written as JSON null both come back as null, so tests using this
    // helper cannot tell them apart.
    return value ? *value : nlohmann::json();
}

TEST(ContentStoreTest, RecheckIntervalHoldsTheLoadedContent) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 1})");
    // Both stores read this clock, so an hour can pass without the test waiting.
    const auto clock = std::make_shared<ManualClock>();
    ContentStore everyRequest(dir.path(), std::chrono::milliseconds(0), clock);
    ContentStore hourly(dir.path(), std::chrono::hours(1), clock);
    EXPECT_EQ(member(everyRequest, "a", "v"), 1);
    EXPECT_EQ(member(hourly, "a", "v"), 1);

    writeDefault(dir.path(), R"({"v": 22})");
    EXPECT_EQ(member(everyRequest, "a", "v"), 22);
    // No time has passed on the clock, so the store with the hourly interval still answers 1.
    EXPECT_EQ(member(hourly, "a", "v"), 1);
    // Apps without a file of their own share the default's loaded content.
    EXPECT_EQ(member(hourly, "b", "v"), 1);
    // Exactly the interval, not more: content is due for a recheck once its age equals the
    // interval.
    clock->advance(std::chrono::hours(1));
    EXPECT_EQ(member(hourly, "b", "v"), 22);
}

TEST(ContentStoreTest, ManyUnknownAppsAllGetTheDefaultAndTakeNoCacheEntry) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 3})");
    writeApp(dir.path(), "known", R"({"v": 4})");
    ContentStore store(dir.path());
    EXPECT_EQ(member(store, "known", "v"), 4);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(member(store, "app" + std::to_string(i), "v"), 3) << i;
    // The one entry is "known"; neither the 3000 unknown ids nor the default itself is counted.
    EXPECT_EQ(store.cachedApps(), 1u);
    EXPECT_EQ(member(store, "known", "v"), 4);
}

// Past its size the cache keeps what it holds and serves the other apps from their files: every
// app still gets its own content, edits included.
TEST(ContentStoreTest, ContentStaysCorrectPastTheCacheSize) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": 0, "shared": "yes"})");
    constexpr int kApps = 12;
    for (int i = 0; i < kApps; ++i) writeApp(dir.path(), "app" + std::to_string(i), R"({"v": )" + std::to_string(i) + "}");
    // Twelve apps and room for four leave at least eight outside the cache, and the zero interval
    // lets the edits below show at once.
    ContentStore store(dir.path(), std::chrono::milliseconds(0), nullptr, 4);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kApps; ++i) {
            const std::string app = "app" + std::to_string(i);
            ASSERT_EQ(member(store, app, "v"), i) << round;
            ASSERT_EQ(member(store, app, "shared"), "yes");
        }
    }
    EXPECT_EQ(store.cachedApps(), 4u);
    // app0 was asked for first and app11 last, so the edits cover both ends of the order in which
    // the cache was offered apps.
    writeApp(dir.path(), "app11", R"({"v": 111})");
    writeApp(dir.path(), "app0", R"({"v": 100})");
    EXPECT_EQ(member(store, "app11", "v"), 111);
    EXPECT_EQ(member(store, "app0", "v"), 100);
    // A new app's file is found, and a removed one falls back to the default.
    writeApp(dir.path(), "late", R"({"v": 7})");
    EXPECT_EQ(member(store, "late", "v"), 7);
    std::filesystem::remove(dir.path() / "apps" / "app3.json");
    // The default's 0, not the 3 that app3's removed file held.
    EXPECT_EQ(member(store, "app3", "v"), 0);
}

// The default's text stops in the middle of a value. The store must still hand out usable content,
// since the helper dereferences it, with the member simply missing.
TEST(ContentStoreTest, BrokenJsonCountsAsEmpty) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"v": )");
    ContentStore store(dir.path());
    EXPECT_TRUE(member(store, "a", "v").is_null());
}

// An app's file changes only the sections it names, each merged over the default's; the other
// sections are the default's, and edits of either file reach an app already cached.
TEST(ContentStoreTest, AppSectionsLayOverTheDefaultAndFollowEditsOfBoth) {
    using nlohmann::json;
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"videoad": {"order": ["a"], "gap": 60}, "houseads": {"banners": ["x"]},
                                 "more_apps": "m", "log_reply": "OK"})");
    writeApp(dir.path(), "app", R"({"videoad": {"order": ["b"]}, "log_reply": null, "extra": {"k": 1}})");
    ContentStore store(dir.path());
    // The merge goes key by key within a section, but a list is replaced whole: ["b"], not ["a",
    // "b"], while "gap" is kept.
    EXPECT_EQ(member(store, "app", "videoad"), json::parse(R"({"order": ["b"], "gap": 60})"));
    EXPECT_EQ(member(store, "app", "houseads"), json::parse(R"({"banners": ["x"]})"));
    EXPECT_EQ(member(store, "app", "more_apps"), "m");
    // A null in the app's file hides the default's "OK" instead of counting as not named.
    EXPECT_TRUE(member(store, "app", "log_reply").is_null());
    EXPECT_EQ(member(store, "app", "extra"), json::parse(R"({"k": 1})"));
    EXPECT_EQ(member(store, "other", "log_reply"), "OK");
    // "more_apps" is text here, and asking for it as a section gives an empty one.
    EXPECT_TRUE(store.forApp("app")->section("more_apps").empty());

    writeDefault(dir.path(), R"({"videoad": {"order": ["a"], "gap": 30}, "houseads": {"banners": ["y"]},
                                 "log_reply": "OK"})");
    EXPECT_EQ(member(store, "app", "videoad"), json::parse(R"({"order": ["b"], "gap": 30})"));
    EXPECT_EQ(member(store, "app", "houseads"), json::parse(R"({"banners": ["y"]})"));
    // The default's new text no longer has "more_apps", so it must vanish from the merged content
    // too.
    EXPECT_TRUE(member(store, "app", "more_apps").is_null());
    EXPECT_TRUE(member(store, "app", "log_reply").is_null());

    writeApp(dir.path(), "app", R"({"houseads": {"banners": ["z"]}})");
    // The app's file no longer names "videoad", so its former order must not linger: the list is
    // the default's ["a"] again.
    EXPECT_EQ(member(store, "app", "videoad"), json::parse(R"({"order": ["a"], "gap": 30})"));
    EXPECT_EQ(member(store, "app", "houseads"), json::parse(R"({"banners": ["z"]})"));
    EXPECT_EQ(member(store, "app", "log_reply"), "OK");
    EXPECT_TRUE(member(store, "app", "extra").is_null());
    EXPECT_EQ(member(store, "other", "houseads"), json::parse(R"({"banners": ["y"]})"));
}

TEST(ContentStoreTest, TheVideoAdOrdersAreJoinedFromTheMergedSection) {
    vx::test::TempDir dir;
    writeDefault(dir.path(), R"({"videoad": {"order": ["a", 7, "b"], "startup_order": ["s"], "incentive_order": [1]}})");
    writeApp(dir.path(), "app", R"({"videoad": {"startup_order": [""], "incentive_order": ["i"]}})");
    writeApp(dir.path(), "same", R"({"videoad": {"order": ["a", "b"], "startup_order": ["t"]}})");
    ContentStore store(dir.path());
    // Shows a null pointer as "(none)", which keeps a missing order apart from an order whose text
    // is empty.
    const auto text = [](const std::shared_ptr<const std::string>& list) { return list ? *list : "(none)"; };
    const AppContent::VideoAdOrders& shared = store.forApp("other")->videoAdOrders();
    EXPECT_EQ(text(shared.order), "a,b") << "text entries only";
    EXPECT_EQ(text(shared.startup), "s");
    EXPECT_EQ(text(shared.incentive), "(none)") << "a list without text has no order";
    const AppContent::VideoAdOrders& own = store.forApp("app")->videoAdOrders();
    EXPECT_EQ(text(own.order), "a,b");
    EXPECT_EQ(text(own.startup), "") << "one empty name is still a list";
    EXPECT_EQ(text(own.incentive), "i");
    // A list that comes out as the default's is the default's text, not a copy.
    EXPECT_EQ(own.order, shared.order);
    const AppContent::VideoAdOrders& same = store.forApp("same")->videoAdOrders();
    // This app writes its own list, without the default's 7, yet both join to "a,b" and must share
    // one string.
    EXPECT_EQ(same.order, shared.order);
    EXPECT_EQ(text(same.startup), "t");
}

}  // namespace
}  // namespace vx::server
