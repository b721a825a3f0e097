/*
 * Checks where VLSave puts its files and how it writes them. Each test has a world with its own
 * data directory and a separate folder that stands for a phone's storage. The candidate
 * directories on the phone count only once they exist, so a test chooses the outcome by creating
 * them before it calls VLSave. The directory picked by createdirectories is remembered in the
 * world, which is why the order of calls matters and why some tests need a fresh world.
 */
#include "web/VLSave.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Platform.h"
#include "shell/AppIdentity.h"
#include "tests/support/TestWorld.h"

namespace VorlaneWeb {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kTree = {"/vl_sys_media",    "/vl_sys_media/bn", "/vl_sys_media/it", "/vl_sys_media/as",
                                        "/vl_sys_media/ap", "/vl_sys_media/vo", "/vl_sys_media/pp"};

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A view without a copy: the string must outlive the span. A temporary passed within a call lives
// until that call has returned.
std::span<const uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A world whose device storage is a prepared folder, as a phone's would be.
class VLSaveTest : public ::testing::Test {
protected:
    // Must happen before the first use of VLSave, since the base directory is settled then and
    // kept.
    void SetUp() override { VLSave::shared(w_.world()).deviceRoot = root_.path(); }

    std::string engineDir() { return w_->platform().persistentDataPath(); }
    // A candidate on the phone is a storage folder followed by the bundle identifier; VLSave adds
    // "files" below it.
    fs::path phoneDir(const std::string& relative) {
        return root_.path() / relative / std::string(vx::AppIdentity::kDefaultBundleIdentifier);
    }

    // Declared before the world so that it is destroyed after it: the storage folder exists as
    // long as the world does.
    vx::test::TempDir root_;
    vx::test::TestWorld w_;
};

TEST_F(VLSaveTest, DesktopUsesTheEngineDataDirectoryAndCreatesTheTree) {
    // Nothing has been created under the device root, so the engine's directory is the one chosen.
    const std::string base = VLSave::createdirectories(w_.world(), "appspot");
    EXPECT_EQ(base, engineDir() + "/vl_sys_media/as");
    for (const std::string& dir : kTree) EXPECT_TRUE(fs::is_directory(engineDir() + dir)) << dir;
}

TEST_F(VLSaveTest, NoMediaMarkerOnlyOnAndroid) {
    struct Case {
        vx::RuntimePlatform platform;
        bool marker;
    };
    // Each case needs a new world because the tree is made only once in a world, and the platform
    // must be set before that happens.
    for (const Case c : {Case{vx::RuntimePlatform::Android, true}, Case{vx::RuntimePlatform::WindowsPlayer, false}}) {
        vx::test::TestWorld world;
        VLSave::shared(world.world()).deviceRoot = root_.path();
        world->platform().runtimePlatform = c.platform;
        VLSave::createdirectories(world.world(), "banner");
        const fs::path marker = world->platform().persistentDataPath() + "/vl_sys_media/.nomedia";
        EXPECT_EQ(fs::is_regular_file(marker), c.marker) << vx::runtimePlatformName(c.platform);
    }
}

TEST_F(VLSaveTest, PhoneStoragePrefersTheSharedDirectory) {
    // With only the private directory present, that one is returned. Once the shared one exists it
    // wins in the same world, so persistentDataPathInternal looks again at each call.
    fs::create_directories(phoneDir("data/data"));
    EXPECT_EQ(VLSave::persistentDataPathInternal(w_.world()), (phoneDir("data/data") / "files").string());
    fs::create_directories(phoneDir("storage/emulated/0/Android/data"));
    EXPECT_EQ(VLSave::persistentDataPathInternal(w_.world()),
              (phoneDir("storage/emulated/0/Android/data") / "files").string());
}

TEST_F(VLSaveTest, CategoriesMapToTheirDirectoriesAndOthersToTheBase) {
    const std::string base = engineDir();
    const std::pair<const char*, std::string> cases[] = {
        {"appspot", "/vl_sys_media/as"}, {"interstitial", "/vl_sys_media/it"}, {"video", "/vl_sys_media/vo"},
        {"appposter", "/vl_sys_media/ap"}, {"banner", "/vl_sys_media/bn"},   {"prepostad", "/vl_sys_media/pp"},
        {"shopspot", ""},                  {"AppSpot", ""}};
    // Names must match exactly, including case: "appspot" leads to its own directory, "AppSpot" to
    // the base.
    for (const auto& [category, suffix] : cases)
        EXPECT_EQ(VLSave::createdirectories(w_.world(), category), base + suffix) << category;
}

TEST_F(VLSaveTest, BaseDirectoryAndTreeAreMadeOncePerRun) {
    VLSave::createdirectories(w_.world(), "appspot");
    // Both changes would alter the result if the work were repeated: the tree is missing, and a
    // phone directory now exists that would be preferred. The second call must still return the
    // old base and create nothing.
    fs::remove_all(engineDir() + "/vl_sys_media");
    fs::create_directories(phoneDir("data/data"));
    EXPECT_EQ(VLSave::createdirectories(w_.world(), "shopspot"), engineDir());
    EXPECT_FALSE(fs::exists(engineDir() + "/vl_sys_media"));
}

TEST_F(VLSaveTest, SaveDataMovesOnToTheNextCandidateAndLeavesNoPartialFile) {
    const fs::path phone = phoneDir("data/data");
    fs::create_directories(phone / "files");
    // A plain file named "sub" makes it impossible to create the directory "sub" there, so saving
    // to the first candidate has to fail.
    std::ofstream(phone / "files" / "sub") << "a file where a directory is needed";
    // Confirms the order of the candidates; if the engine's directory came first, the rest would
    // pass without testing the move to the next one.
    ASSERT_EQ(VLSave::persistentDataPaths(w_.world()), (std::vector<std::string>{(phone / "files").string(), engineDir()}));

    EXPECT_TRUE(VLSave::SaveData(w_.world(), "sub/x.bin", asBytes("payload")));
    EXPECT_EQ(bytesOf(engineDir() + "/sub/x.bin"), "payload");
    // The single entry is the blocking file itself, so the failed attempt left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(phone / "files"), fs::directory_iterator{}), 1);
    EXPECT_EQ(VLSave::GetPersistentFile(w_.world(), "sub/x.bin"), engineDir() + "/sub/x.bin");
}

TEST_F(VLSaveTest, SaveDataOverwritesTheExistingCopyWhereItIs) {
    fs::create_directories(phoneDir("data/data") / "files");
    // An output stream does not create folders, so the directory has to exist before the old copy
    // is written.
    fs::create_directories(engineDir());
    std::ofstream(engineDir() + "/icon.png") << "old";
    // The phone directory is the earlier candidate and can be written to, yet the copy already in
    // the engine's directory decides where the new bytes go.
    EXPECT_TRUE(VLSave::SaveData(w_.world(), "icon.png", asBytes("new")));
    EXPECT_EQ(bytesOf(engineDir() + "/icon.png"), "new");
    EXPECT_FALSE(fs::exists(phoneDir("data/data") / "files" / "icon.png"));
}

TEST_F(VLSaveTest, PathsThatLeaveTheBaseAreRefused) {
    EXPECT_EQ(VLSave::GetPersistentFile(w_.world(), ""), std::nullopt);
    EXPECT_EQ(VLSave::GetPersistentFile(w_.world(), "../prefs.json"), std::nullopt);
    EXPECT_FALSE(VLSave::SaveData(w_.world(), "../escape.bin", asBytes("x")));
    // Looks in the parent of the base, where the refused path would have led.
    EXPECT_FALSE(fs::exists(fs::path(engineDir()).parent_path() / "escape.bin"));
}

TEST_F(VLSaveTest, CacheFileNamesFromRepliesStayInTheDirectory) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"abc.png", "/c/abc.png"}, {"../../evil.png", "/c/evil.png"}, {"..\\x.png", "/c/x.png"},
        {"..", std::nullopt},      {"", std::nullopt},                {"dir/", std::nullopt}};
    // Only the part after the last slash or backslash is used, so "../../evil.png" becomes
    // "evil.png". If nothing remains, or just "..", there is no file name.
    for (const auto& [name, expected] : cases) EXPECT_EQ(VLSave::cacheFile("/c", name), expected) << name;
}

}  // namespace
}  // namespace VorlaneWeb
