// Runs the vantorix binary as a user would: flags, exit codes, summaries, replays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace vx::test {
namespace {

struct RunResult {
    int code = -1;
    std::string err;
};

std::string appPath() { return std::string(VX_BUILD_DIR) + "/app/vantorix"; }

RunResult runApp(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::string errFile = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {appPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(AppOptions, BadFlagsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--size", "12by4"}, "--size"},
        {{"--seed", "x"}, "--seed"},
        {{"--screenshot-every", "1"}, "directory"},
        {{"--slow-device", "5"}, "--slow-device needs a level from 1 to 4"},
        {{"--slow-device", "0"}, "--slow-device"},
        {{"--slow-device"}, "--slow-device"},
    };
    for (const Case& c : cases) {
        auto r = app::parseOptions(c.args);
        EXPECT_FALSE(r.options.has_value()) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
    auto ok = app::parseOptions({"--headless", "--size", "320x480", "--scene", "demo", "--seed", "9"});
    ASSERT_TRUE(ok.options.has_value());
    EXPECT_EQ(ok.options->width, 320);
    EXPECT_EQ(ok.options->seed, 9u);
}

TEST(AppRun, ExitCodesForBadInput) {
    TempDir dir;
    writeFile(dir.path() / "bad.txt", "0.5 tap 10 10\n1.0 fly 3\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* fragment;
    };
    std::vector<Case> cases = {
        {{"--frobnicate"}, 2, "unknown option"},
        {{"--no-render", "--input", (dir.path() / "bad.txt").string()}, 2, "bad.txt:2: unknown command 'fly'"},
        {{"--no-render", "--input", (dir.path() / "missing.txt").string()}, 2, "cannot read"},
        {{"--no-render", "--scene", "nowhere"}, 2, "unknown scene 'nowhere'"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        RunResult r = runApp(c.args, dir.path());
        EXPECT_EQ(r.code, c.code) << c.args[0];
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        if (c.code == 2) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

TEST(AppRun, SameSeedAndInputGiveTheSameSummaryAndARecordingReplays) {
    TempDir dir;
    auto p = dir.path();
    writeFile(p / "taps.txt", "0.5 tap 270 700\n1.0 tap 270 700\n1.5 tap 10 10\n2.0 key space\n");
    auto summaryOf = [&](const std::vector<std::string>& extra, const char* name) {
        std::vector<std::string> args = {"--no-render", "--scene", "demo", "--seconds", "3", "--seed", "42",
                                         "--data-dir", (p / "data").string(), "--summary", (p / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 0) << r.err;
        nlohmann::json s = readJson(p / name);
        s.erase("timing");
        return s;
    };
    auto first = summaryOf({"--input", (p / "taps.txt").string(), "--record", (p / "rec.txt").string()}, "a.json");
    auto second = summaryOf({"--input", (p / "taps.txt").string()}, "b.json");
    auto replay = summaryOf({"--input", (p / "rec.txt").string()}, "c.json");
    auto otherSeed = summaryOf({"--input", (p / "taps.txt").string(), "--seed", "43"}, "d.json");
    EXPECT_EQ(first["demo"]["taps"], 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, replay);
    EXPECT_NE(first["demo"]["randomDraw"], otherSeed["demo"]["randomDraw"]);
}

TEST(AppRun, TheGameIsAPureFunctionOfSeedAndInput) {
    TempDir dir;
    auto p = dir.path();
    auto play = [&](const char* name) {
        RunResult r = runApp({"--headless", "--no-render", "--scene", "game", "--autopilot", "--seconds", "90",
                              "--seed", "7", "--data-dir", (p / name).string(), "--summary", (p / name).string() + ".json"},
                             p);
        EXPECT_EQ(r.code, 0) << r.err;
        nlohmann::json s = readJson((p / name).string() + ".json");
        s.erase("timing");
        return s;
    };
    nlohmann::json a = play("a"), b = play("b");
    EXPECT_FALSE(a["game"]["runs"].empty());
    EXPECT_EQ(a, b);
}

// What a person sees: the title screen, then the runner on the track under the HUD.
TEST(AppRun, HeadlessScreenshotsShowTheTitleAndTheRun) {
    TempDir dir;
    auto p = dir.path();
    RunResult title = runApp({"--headless", "--scene", "game", "--seconds", "0.5", "--data-dir", (p / "data").string(),
                              "--screenshot", (p / "title.png").string()},
                             p);
    ASSERT_EQ(title.code, 0) << title.err;
    RunResult run = runApp({"--headless", "--scene", "game", "--autopilot", "--seconds", "8", "--data-dir",
                            (p / "data").string(), "--screenshot-every", "4", (p / "shots").string()},
                           p);
    ASSERT_EQ(run.code, 0) << run.err;
    auto load = [](const std::filesystem::path& file) {
        std::string bytes = readFile(file);
        Texture t;
        EXPECT_TRUE(t.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) << file;
        return t;
    };
    // A picture that is not one flat colour: many distinct colours across a coarse grid.
    auto distinctColours = [](const Texture& t) {
        std::set<uint32_t> seen;
        for (int y = 0; y < t.height(); y += 16)
            for (int x = 0; x < t.width(); x += 16) {
                Color c = t.getPixel(x, y);
                seen.insert((static_cast<uint32_t>(c.r * 15) << 8) | (static_cast<uint32_t>(c.g * 15) << 4) | static_cast<uint32_t>(c.b * 15));
            }
        return seen.size();
    };
    Texture titleShot = load(p / "title.png");
    EXPECT_EQ(titleShot.width(), 540);
    EXPECT_EQ(titleShot.height(), 960);
    EXPECT_GT(distinctColours(titleShot), 20u);
    Texture runShot = load(p / "shots" / "shot-0001.png");
    EXPECT_GT(distinctColours(runShot), 20u);
    EXPECT_NE(titleShot.rgba(), runShot.rgba());
}

TEST(AppRun, TenMinutesOfAutopilotPlaySeveralConsistentRuns) {
    TempDir dir;
    auto p = dir.path();
    RunResult r = runApp({"--headless", "--no-render", "--scene", "game", "--autopilot", "--seconds", "600",
                          "--data-dir", (p / "data").string(), "--summary", (p / "s.json").string()},
                         p);
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json s = readJson(p / "s.json");
    EXPECT_EQ(s["errorCount"], 0) << s["errors"];
    const nlohmann::json& runs = s["game"]["runs"];
    ASSERT_GE(runs.size(), 3u);
    float bestDistance = 0;
    for (const nlohmann::json& run : runs) {
        float seconds = run["end"].get<float>() - run["start"].get<float>();
        EXPECT_FLOAT_EQ(run["distance"].get<float>(), 10.0f * run["cells"].get<float>()) << run;
        // 30 points for every second of running, and more for coins and enemies on top.
        EXPECT_GE(run["points"].get<float>(), 30.0f * seconds * 0.95f) << run;
        if (run["coins"] == 0 && run["enemies"] == 0) {
            EXPECT_NEAR(run["points"].get<float>(), 30.0f * seconds, 30.0f) << run;
        }
        EXPECT_FALSE(run["dieReason"].get<std::string>().empty()) << run;
        bestDistance = std::max(bestDistance, run["distance"].get<float>());
    }
    // The last run's values are committed only when a next run starts.
    float committed = s["game"]["bests"]["m_distanceRun"].get<float>();
    EXPECT_LE(committed, bestDistance);
    EXPECT_GT(committed, 0);
}

// How sharp a picture is: the share of neighbouring pixels that differ by more than half the
// range. A picture drawn small and scaled up has its steps spread over two pixels.
double hardEdgeShare(const Texture& t) {
    long hard = 0, pairs = 0;
    for (int y = 0; y < t.height(); y += 2)
        for (int x = 0; x + 1 < t.width(); ++x) {
            Color a = t.getPixel(x, y), b = t.getPixel(x + 1, y);
            float d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            hard += d > 1.5f ? 1 : 0;
            ++pairs;
        }
    return static_cast<double>(hard) / static_cast<double>(pairs);
}

// A first start: the start scene measures the device and hands over to the game; the summary
// says when each scene loaded and activated and what the optimiser decided.
TEST(AppRun, AFirstStartGoesThroughTheStartSceneIntoTheGame) {
    TempDir dir;
    auto p = dir.path();
    auto run = [&](const std::vector<std::string>& extra, const char* name) {
        std::vector<std::string> args = {"--headless", "--seconds", "2", "--data-dir", (p / name).string(),
                                         "--summary", (p / name).string() + ".json", "--screenshot",
                                         (p / name).string() + ".png"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 0) << r.err;
        return readJson((p / name).string() + ".json");
    };
    nlohmann::json fast = run({}, "fast");
    EXPECT_EQ(fast["scene"], "game");
    const nlohmann::json& scenes = fast["scenes"];
    ASSERT_EQ(scenes.size(), 2u) << scenes;
    EXPECT_EQ(scenes[0]["scene"], "PrePostAd");
    EXPECT_EQ(scenes[0]["index"], 0);
    EXPECT_EQ(scenes[1]["scene"], "game");
    EXPECT_EQ(scenes[1]["index"], 1);
    EXPECT_GT(scenes[1]["loaded"].get<double>(), scenes[0]["activated"].get<double>());
    EXPECT_GE(scenes[1]["activated"].get<double>(), scenes[1]["loaded"].get<double>());
    EXPECT_EQ(fast["optimizer"], (nlohmann::json{{"slow", false}, {"level", 0}, {"divider", 1.0}, {"width", 540},
                                                 {"height", 960}, {"quality", "Good"}}));
    EXPECT_EQ(fast["errorCount"], 0) << fast["errors"];

    nlohmann::json slow = run({"--slow-device", "2"}, "slow");
    EXPECT_EQ(slow["optimizer"]["slow"], true);
    EXPECT_EQ(slow["optimizer"]["level"], 2);
    EXPECT_EQ(slow["optimizer"]["divider"], 2.0);
    EXPECT_EQ(slow["optimizer"]["width"], 270);
    EXPECT_EQ(slow["optimizer"]["height"], 480);
    EXPECT_EQ(slow["scene"], "game");
    EXPECT_EQ(slow["errorCount"], 0) << slow["errors"];

    // Both pictures fill the 540 x 960 screen; the slow device's is drawn at 270 x 480.
    auto load = [](const std::filesystem::path& file) {
        std::string bytes = readFile(file);
        Texture t;
        EXPECT_TRUE(t.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) << file;
        return t;
    };
    Texture sharp = load(p / "fast.png"), soft = load(p / "slow.png");
    ASSERT_EQ(soft.width(), 540);
    ASSERT_EQ(soft.height(), 960);
    EXPECT_LT(hardEdgeShare(soft), hardEdgeShare(sharp) * 0.5) << hardEdgeShare(soft) << " " << hardEdgeShare(sharp);
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// The banner of the game scene's menus, as the summary's "banners" records it: the ad
// exchange's banner first, replaced after a minute; offline, the built-in house banner.
TEST(AppRun, BannersShowOnlineAndTheHouseBannerOffline) {
    TempDir dir;
    auto p = dir.path();
    auto run = [&](const std::vector<std::string>& extra, const char* name) {
        std::vector<std::string> args = {"--headless", "--no-render", "--scene", "game", "--autopilot", "--seconds", "65",
                                         "--data-dir", (p / name).string(), "--summary", (p / name).string() + ".json"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 0) << r.err;
        return readJson((p / name).string() + ".json");
    };
    const nlohmann::json online = run({}, "online")["banners"];
    ASSERT_GE(online.size(), 2u) << online;
    EXPECT_EQ(online[0]["provider"], "adx");
    EXPECT_LT(online[0]["shown"].get<double>(), 2);
    EXPECT_NEAR(online[0]["hidden"].get<double>(), 60, 1);
    EXPECT_TRUE(online.back()["hidden"].is_null());

    const nlohmann::json offline = run({"--offline"}, "offline")["banners"];
    ASSERT_EQ(offline.size(), 1u) << offline;
    EXPECT_EQ(offline[0]["provider"], "house");
    EXPECT_TRUE(offline[0]["hidden"].is_null());
}

// On the title screen a banner covers the bottom edge, online (a network banner) and offline
// (the house banner), while the sand-coloured track shows just above it.
TEST(AppRun, TheTitleScreenShowsTheBannerAtTheBottom) {
    TempDir dir;
    auto p = dir.path();
    for (const char* mode : {"online", "offline"}) {
        std::vector<std::string> args = {"--headless", "--seconds", "3", "--data-dir", (p / mode).string(),
                                         "--screenshot", (p / mode).string() + ".png"};
        if (std::string(mode) == "offline") args.push_back("--offline");
        RunResult r = runApp(args, p);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string bytes = readFile((p / mode).string() + ".png");
        Texture shot;
        ASSERT_TRUE(shot.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
        // How far a row near the bottom (row 0 is the bottom) is from the track's row above.
        auto rowDifference = [&](int y) {
            float sum = 0;
            for (int x = 0; x < shot.width(); ++x) {
                const Color a = shot.getPixel(x, y), b = shot.getPixel(x, 110);
                sum += (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3;
            }
            return sum / static_cast<float>(shot.width());
        };
        EXPECT_GT(rowDifference(20), 0.2f) << mode;  // inside the banner
        EXPECT_LT(rowDifference(100), 0.1f) << mode;  // the track just above it
    }
}

}  // namespace
}  // namespace vx::test
