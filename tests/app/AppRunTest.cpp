// Runs the vantorix binary as a user would: flags, exit codes, summaries, replays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "engine/render/Texture.h"
#include "tests/app/RunApp.h"
#include "tests/support/TempDir.h"

namespace vx::test {
namespace {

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
        {{"--ad-close-order", "sideways"}, "closed-first or resume-first"},
        {{"--ca-file"}, "--ca-file"},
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
    auto ads = app::parseOptions({"--ad-close-order", "resume-first", "--ca-file", "server.pem"});
    ASSERT_TRUE(ads.options.has_value());
    EXPECT_EQ(ads.options->adCloseOrder, sdk::AdCloseOrder::ResumeFirst);
    EXPECT_EQ(ads.options->caFile, "server.pem");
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
        {{"--no-render", "--ca-file", (dir.path() / "missing.pem").string()}, 2, "cannot read --ca-file"},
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

}  // namespace
}  // namespace vx::test
