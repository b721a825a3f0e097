/*
 * Checks Platform, which holds what the app knows of its surroundings: language, data directory,
 * URL opening, screen, quality and pause state. The surroundings are replaced by test doubles,
 * namely a map for the environment, temporary directories, and callbacks that record what they are
 * given. Many tests pair an accepted call with a refused or repeated one, to show that the latter
 * leaves no trace in the recorded state.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/platform/DataDirectory.h"
#include "tests/engine/platform/FakeEnvironment.h"
#include "tests/support/TempDir.h"

namespace vx {
namespace {

using vx::test::readFile;

TEST(Platform, TakesLanguageAndLocaleCodeFromTheEnvironment) {
    Platform de({}, test::fakeEnvironment({{"LANG", "de_AT.UTF-8"}, {"HOME", "/h"}}));
    EXPECT_EQ(de.systemLanguage, SystemLanguage::German);
    EXPECT_EQ(de.localeLanguageCode, "deu");
    // The two results are independent: SystemLanguage has no match for "hi" and reads Unknown, yet
    // the three-letter code is still given. Unknown therefore does not mean that the code is
    // missing.
    Platform hi({}, test::fakeEnvironment({{"LC_ALL", "hi_IN"}, {"HOME", "/h"}}));
    EXPECT_EQ(hi.systemLanguage, SystemLanguage::Unknown);
    EXPECT_EQ(hi.localeLanguageCode, "hin");
    EXPECT_EQ(hi.runtimePlatform, RuntimePlatform::Android);
    EXPECT_FALSE(hi.isEditor());
}

// An override is used as it is, with no "vantorix" folder added. XDG_DATA_HOME counts only when it
// is an absolute path; a relative or empty value falls through to HOME. A relative override is
// resolved against the current directory and needs no environment at all.
TEST(Platform, DataDirectoryFollowsOverrideThenXdgThenHome) {
    struct Case {
        std::string overrideDir;
        std::map<std::string, std::string> env;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/d/x", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/d/x"},
        {"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/xdg/vantorix"},
        {"", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}, "/h/.local/share/vantorix"},
        {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/vantorix"},
        {"", {{"HOME", "/h"}}, "/h/.local/share/vantorix"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveDataDirectory(c.overrideDir, test::fakeEnvironment(c.env)), c.expected);
    EXPECT_EQ(resolveDataDirectory("rel", test::fakeEnvironment({})), std::filesystem::current_path() / "rel");
}

TEST(Platform, PersistentDataPathIsCreatedOnDemand) {
    test::TempDir dir;
    Platform p({}, test::fakeEnvironment({{"XDG_DATA_HOME", dir.path().string()}}));
    // Constructing a Platform leaves the disk alone; the directory appears when its path is first
    // asked for.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "vantorix"));
    EXPECT_EQ(p.persistentDataPath(), (dir.path() / "vantorix").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "vantorix"));

    std::ofstream(dir.path() / "file") << "x";
    std::vector<std::string> warnings;
    // "file" is a regular file, so a directory below it cannot be created. The path is asked for
    // twice but only the first failure warns, which keeps repeated callers from flooding the log.
    Platform blocked((dir.path() / "file" / "sub").string(), processEnvironment,
                     [&](std::string_view w) { warnings.emplace_back(w); });
    blocked.persistentDataPath();
    blocked.persistentDataPath();
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(Platform, OpenUrlHandsTheUrlOverAsItIs) {
    Platform p;
    std::vector<std::string> handed;
    p.urlOpener = [&](const std::string& url) {
        handed.push_back(url);
        return true;
    };
    // Full of characters that a shell would act on; the opener must receive them unchanged,
    // neither quoted nor escaped.
    const std::string tricky = "market://details?id=com.x&a=$(touch pwned);rm -rf ~ `id` | \"q\" 'q'";
    EXPECT_TRUE(p.openUrl(tricky));
    EXPECT_TRUE(p.openUrl("https://example.org/a b"));
    EXPECT_EQ(handed, (std::vector<std::string>{tricky, "https://example.org/a b"}));
    EXPECT_EQ(p.openedUrls, handed);

    // Refused are an empty URL, one with a leading dash, which the opener program could read as an
    // option, and one with a line break.
    for (std::string_view refused : {std::string_view(""), std::string_view("--help"), std::string_view("http://x/\n-y")})
        EXPECT_FALSE(p.openUrl(refused)) << refused;
    // An opener that reports failure makes openUrl fail too, and the URL is not added to
    // openedUrls, which stays at the two that succeeded.
    p.urlOpener = [](const std::string&) { return false; };
    EXPECT_FALSE(p.openUrl("https://example.org/"));
    EXPECT_EQ(p.openedUrls.size(), 2u);
}

TEST(Platform, OpenUrlStartsTheProgramWithoutAShell) {
    test::TempDir dir;
    const auto script = dir.path() / "opener";
    const auto out = dir.path() / "argv.txt";
    // The script writes its argument count and first argument. An output of "1" and then the whole
    // URL proves that the URL arrived as one argument, without being split at its spaces.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    Platform p;
    p.urlOpenerProgram = script.string();
    const std::string url = "http://x/?a=$(touch " + (dir.path() / "pwned").string() + ");rm -rf /nonexistent `id`";
    ASSERT_TRUE(p.openUrl(url));
    // openUrl does not wait for the program to finish, so without this call the output might be
    // read before it is written.
    p.waitForUrlOpeners();
    // Had a shell seen the URL, the $(touch ...) part would have been run and the "pwned" file
    // would exist.
    EXPECT_EQ(readFile(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));

    // A program that cannot be started is reported by openUrl itself, not only later by
    // waitForUrlOpeners.
    p.urlOpenerProgram = (dir.path() / "no-such-program").string();
    EXPECT_FALSE(p.openUrl("http://x/"));
}

TEST(Platform, SetResolutionTakesEffectAndTellsTheWindow) {
    Platform p;
    std::vector<Resolution> told;
    p.onResolutionChange = [&](const Resolution& r) { told.push_back(r); };
    p.setResolution(640, 360, true);
    // A zero width makes the whole request void: size, callback and resolutionRequests all stay as
    // the first call left them.
    p.setResolution(0, 100, true);
    EXPECT_EQ(p.screenWidth, 640);
    EXPECT_EQ(p.screenHeight, 360);
    EXPECT_TRUE(p.fullScreen);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].width, 640);
    EXPECT_EQ(p.resolutionRequests.size(), 1u);
}

TEST(Platform, QualityLevelsClampToTheNames) {
    Platform p;
    EXPECT_EQ(p.qualityNames()[static_cast<size_t>(p.qualityLevel())], "Good");
    p.setQualityLevel(0, true);
    EXPECT_EQ(p.qualityNames()[static_cast<size_t>(p.qualityLevel())], "Fastest");
    EXPECT_TRUE(p.lastQualityChangeExpensive());
    // Levels are indexes into qualityNames(), so out-of-range values are clamped to keep the
    // lookup valid: 99 becomes 5, the last index, and -1 becomes 0.
    p.setQualityLevel(99, false);
    EXPECT_EQ(p.qualityLevel(), 5);
    EXPECT_FALSE(p.lastQualityChangeExpensive());
    p.setQualityLevel(-1);
    EXPECT_EQ(p.qualityLevel(), 0);
}

TEST(Platform, PauseChangesQueueOneEventEach) {
    Platform p;
    p.setPaused(true);
    // Pausing while paused is no change and queues nothing, so three calls give two events. Taking
    // the events empties the queue, which is why the second take finds none.
    p.setPaused(true);
    p.setPaused(false);
    EXPECT_EQ(p.takePauseEvents(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(p.takePauseEvents().empty());
    EXPECT_FALSE(p.paused());
    EXPECT_FALSE(p.quitRequested());
    p.quit();
    EXPECT_TRUE(p.quitRequested());
}

TEST(Platform, RuntimePlatformGroups) {
    EXPECT_TRUE(isEditor(RuntimePlatform::WindowsEditor));
    EXPECT_TRUE(isEditor(RuntimePlatform::OSXEditor));
    EXPECT_FALSE(isEditor(RuntimePlatform::Android));
    EXPECT_TRUE(isWindowsStorePlayer(RuntimePlatform::WSAPlayerARM));
    EXPECT_FALSE(isWindowsStorePlayer(RuntimePlatform::WindowsPlayer));
    EXPECT_EQ(runtimePlatformName(RuntimePlatform::IPhonePlayer), "IPhonePlayer");
}

}  // namespace
}  // namespace vx
