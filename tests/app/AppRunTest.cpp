// Runs the vantorix binary as a user would: flags, exit codes, summaries, replays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Summary.h"
#include "engine/gfx/Texture.h"
#include "server/FormFields.h"
#include "server/SqliteEventStore.h"
#include "tests/app/RunApp.h"
#include "tests/support/TempDir.h"

namespace vx::test {
namespace {

// The maker's server as its own process on a free port, with its event store in `db`.
struct ServerProcess {
    // Minus one means no child is running. stop() relies on it: kill() with -1 would signal every
    // process the user may signal, so a failed spawn also puts this value back.
    pid_t pid = -1;
    // Stays empty if the pipe, the spawn or the server's announcement fails. A test has to check
    // it before passing it to --server.
    std::string url;

    // Asks for port 0, so the system picks a free port, and learns the choice from the first line
    // the server prints. The constructor blocks until that line is complete or the child closes
    // its output.
    explicit ServerProcess(const std::filesystem::path& db) {
        std::vector<std::string> args = {VX_SERVER_BINARY, "--content", VX_SERVER_CONTENT_DIR, "--listen", "127.0.0.1:0",
                                         "--db", db.string()};
        // The pointers refer into the strings of `args`, which must stay alive and unchanged until
        // the spawn is done. The closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int ends[2];
        if (pipe(ends) != 0) return;
        // In the child, the pipe's write end becomes standard output and the read end is closed.
        // The parent keeps the read end.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        // posix_spawn reports failure by its return value, and `pid` can't be relied on then, so
        // it is reset.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end must go before the reading starts. While it is open,
        // a server that exits without a word would never bring end of file, and the read below
        // would wait for ever.
        close(ends[1]);
        std::string line;
        // One byte at a time, so that reading stops right at the newline. End of file or an error
        // ends it too, and then the line may be empty or cut short.
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n') line += c;
        close(ends[0]);
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0) url = "http://" + line.substr(prefix.size());
    }
    // Stops the server, which writes out its event store first.
    void stop() {
        // Makes a second call harmless: a test may stop the server itself, and the destructor
        // calls this again.
        if (pid <= 0) return;
        // The signal asks the server to end, and the wait holds the caller until it has. Only
        // after that may a test open the event store and expect all of it.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        // Once waited for, the number may go to another process, so it must not be signalled
        // again.
        pid = -1;
    }
    // Also covers a test that leaves early through a failed ASSERT, which would otherwise leave
    // the server running.
    ~ServerProcess() { stop(); }
};

// The stream is a temporary, so the text is flushed and the file closed when the statement ends,
// before the app starts to read it. An existing file is replaced; a missing folder is not created.
void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// Calls the parser directly, without starting the app. A bad command line has to come back without
// options and with an error that contains the case's fragment.
TEST(AppOptions, BadFlagsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The cases cover missing values, malformed ones and values just out of range: a width of 8 is
    // under the limit of 16, a height of 20000 over 16384. Where only the flag's name is given,
    // the rest of the wording is free to change.
    std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--size", "12by4"}, "--size"},
        {{"--size", "8x960"}, "each side from 16 to 16384 pixels"},
        {{"--size", "540x20000"}, "each side from 16 to 16384 pixels"},
        {{"--seed", "x"}, "--seed"},
        {{"--screenshot-every", "1"}, "directory"},
        {{"--autopilot-quit"}, "--autopilot-quit needs --seconds"},
        {{"--slow-device", "5"}, "--slow-device needs a level from 1 to 4"},
        {{"--slow-device", "0"}, "--slow-device"},
        {{"--slow-device"}, "--slow-device"},
        {{"--birth-year", "1800"}, "--birth-year needs a year from 1901 on"},
        {{"--birth-year", "nineteen"}, "--birth-year"},
        {{"--locale", "x"}, "--locale needs a language code"},
        {{"--locale"}, "--locale"},
        {{"--ad-close-order", "sideways"}, "closed-first or resume-first"},
        {{"--ca-file"}, "--ca-file"},
    };
    for (const Case& c : cases) {
        auto r = app::parseOptions(c.args);
        EXPECT_FALSE(r.options.has_value()) << c.fragment;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
    // Good command lines, so that a parser which rejects everything can't pass the test.
    auto ok = app::parseOptions({"--headless", "--size", "320x480", "--scene", "demo", "--seed", "9"});
    ASSERT_TRUE(ok.options.has_value());
    EXPECT_EQ(ok.options->width, 320);
    EXPECT_EQ(ok.options->seed, 9u);
    auto ads = app::parseOptions({"--ad-close-order", "resume-first", "--ca-file", "server.pem"});
    ASSERT_TRUE(ads.options.has_value());
    EXPECT_EQ(ads.options->adCloseOrder, sdk::AdCloseOrder::ResumeFirst);
    EXPECT_EQ(ads.options->caFile, "server.pem");
}

// Exit code 2 stands for input the app refuses: flags, scripts, scene names and certificate files.
// Output that can't be written gives 1 instead, as a later test checks.
TEST(AppRun, ExitCodesForBadInput) {
    TempDir dir;
    // The first line is valid and the second is not, so the expected "bad.txt:2" also shows that
    // lines are counted from 1.
    writeFile(dir.path() / "bad.txt", "0.5 tap 10 10\n1.0 fly 3\n");
    // Each line is valid alone; only the order is wrong, as 1.0 comes after 2.0.
    writeFile(dir.path() / "late.txt", "2.0 tap 10 10\n1.0 tap 10 10\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* fragment;
    };
    std::vector<Case> cases = {
        {{"--frobnicate"}, 2, "unknown option"},
        {{"--no-render", "--input", (dir.path() / "bad.txt").string()}, 2, "bad.txt:2: unknown command 'fly'"},
        {{"--no-render", "--input", (dir.path() / "missing.txt").string()}, 2, "cannot read"},
        {{"--no-render", "--input", (dir.path() / "late.txt").string()}, 2, "late.txt:2: time 1.0 comes before 2.0"},
        {{"--no-render", "--scene", "nowhere"}, 2, "unknown scene 'nowhere'"},
        {{"--no-render", "--birth-year", "9999"}, 2, "--birth-year 9999 lies in the future"},
        {{"--no-render", "--ca-file", (dir.path() / "missing.pem").string()}, 2, "cannot read --ca-file"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        RunResult r = runApp(c.args, dir.path());
        EXPECT_EQ(r.code, c.code) << c.args[0];
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        // A refusal is exactly one line on the error stream. Help is not held to that.
        if (c.code == 2) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

TEST(AppSummary, TimingHasTheFrameRateAndTheFramesAfterTheFirst) {
    app::FrameStats stats;
    // Five frames over the 0.5 s passed to toJson give 10 per second. The rate comes from that
    // argument, not from the frame times, which add up to 0.27 s. Sorted they are 10, 10, 20, 30
    // and 200 ms, so the median is 20, and the slow first frame counts in frameMsMax but not in
    // frameMsMaxAfterFirst.
    for (double seconds : {0.200, 0.010, 0.030, 0.020, 0.010}) stats.add(seconds);
    nlohmann::json t = stats.toJson(0.5);
    EXPECT_DOUBLE_EQ(t["framesPerSecond"].get<double>(), 10.0);
    EXPECT_DOUBLE_EQ(t["frameMsFirst"].get<double>(), 200.0);
    EXPECT_DOUBLE_EQ(t["frameMsMaxAfterFirst"].get<double>(), 30.0);
    EXPECT_DOUBLE_EQ(t["frameMsMax"].get<double>(), 200.0);
    EXPECT_DOUBLE_EQ(t["frameMsP50"].get<double>(), 20.0);
    // With no frames the rate is left out, not written as zero.
    EXPECT_FALSE(app::FrameStats().toJson(0.5).contains("framesPerSecond"));

    // A frame's wait for its transfers is reported apart, not as the frame's cost.
    app::FrameStats waited;
    // The second argument is the part of the frame spent waiting. The frames after the first cost
    // 250 - 240 = 10 ms and 12 - 1 = 11 ms, so the maximum is 11, and the waits add up to 0.240 +
    // 0.001 = 0.241 s.
    waited.add(0.010);
    waited.add(0.250, 0.240);
    waited.add(0.012, 0.001);
    t = waited.toJson(0.3);
    EXPECT_DOUBLE_EQ(t["frameMsMaxAfterFirst"].get<double>(), 11.0);
    EXPECT_DOUBLE_EQ(t["networkWaitSeconds"].get<double>(), 0.241);
}

// A regular file where a folder should be: nothing can be created below it.
TEST(AppRun, AnOutputThatCannotBeWrittenFailsWithItsNameAndTheReason) {
    TempDir dir;
    auto p = dir.path();
    writeFile(p / "blocker", "a file, not a folder\n");
    const std::string blocked = (p / "blocker").string();
    // A folder where the first timed screenshot should go: the run fails at that frame.
    std::filesystem::create_directories(p / "shots" / "shot-0000.png");
    // Timed screenshots are numbered from 0000, so this is the first name the app will try to
    // write.
    const std::string firstShot = (p / "shots" / "shot-0000.png").string();
    // `file` is the path the error must name. It can differ from the argument: for timed
    // screenshots into an existing folder it is the picture, not the folder.
    struct Case {
        std::vector<std::string> args;
        std::string file;
        const char* reason;
    };
    // The last case has no bad path at all: with --no-render there is no picture to save, and that
    // is reported in the same form as a failed write.
    std::vector<Case> cases = {
        {{"--no-render", "--summary", blocked + "/s.json"}, blocked + "/s.json", "Not a directory"},
        {{"--no-render", "--record", blocked + "/in.txt"}, blocked + "/in.txt", "Not a directory"},
        {{"--headless", "--screenshot", blocked + "/last.png"}, blocked + "/last.png", "Not a directory"},
        {{"--headless", "--screenshot-every", "0.1", blocked + "/shots"}, blocked + "/shots", "Not a directory"},
        {{"--no-render", "--record", p.string()}, p.string(), "Is a directory"},
        {{"--headless", "--screenshot-every", "0.1", (p / "shots").string()}, firstShot, "Is a directory"},
        {{"--no-render", "--screenshot", (p / "none.png").string()}, (p / "none.png").string(), "no frame to read"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The run lasts 0.2 s, long enough for a screenshot interval of 0.1 s to come due.
        args.insert(args.end(), {"--scene", "demo", "--seconds", "0.2", "--data-dir", (p / "data").string()});
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 1) << c.args[1] << ": " << r.err;
        // The message has the form "cannot write <path>: <reason>", on a single line. Path and
        // reason are checked apart.
        EXPECT_NE(r.err.find("cannot write " + c.file + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Each output goes two folders deep into an empty temporary folder, so none of the parents exist
// yet. One run writes all four kinds.
TEST(AppRun, EveryOutputFlagCreatesItsMissingFolders) {
    TempDir dir;
    auto p = dir.path();
    RunResult r = runApp({"--headless", "--scene", "demo", "--seconds", "0.3", "--data-dir", (p / "data").string(),
                          "--summary", (p / "a/b/s.json").string(), "--record", (p / "c/d/in.txt").string(),
                          "--screenshot", (p / "e/f/last.png").string(), "--screenshot-every", "0.1",
                          (p / "g/h").string()},
                         p);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* file : {"a/b/s.json", "c/d/in.txt", "e/f/last.png", "g/h/shot-0000.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(p / file)) << file;
    EXPECT_GT(readJson(p / "a/b/s.json")["timing"]["framesPerSecond"].get<double>(), 0);
}

// Four runs of the demo scene: one that records its input, one with the same script, one that
// replays the recording, and one with another seed.
TEST(AppRun, SameSeedAndInputGiveTheSameSummaryAndARecordingReplays) {
    TempDir dir;
    auto p = dir.path();
    // Three taps and a key go in, and the demo is expected to count two taps.
    writeFile(p / "taps.txt", "0.5 tap 270 700\n1.0 tap 270 700\n1.5 tap 10 10\n2.0 key space\n");
    auto summaryOf = [&](const std::vector<std::string>& extra, const char* name) {
        std::vector<std::string> args = {"--no-render", "--scene", "demo", "--seconds", "3", "--seed", "42",
                                         "--data-dir", (p / "data").string(), "--summary", (p / name).string()};
        // The extra flags come last on purpose: the run with another seed passes --seed 43 after
        // --seed 42 and counts on the later one to win.
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 0) << r.err;
        nlohmann::json s = readJson(p / name);
        // Timing is measured on the real clock and differs between equal runs, so it has to go
        // before summaries are compared.
        s.erase("timing");
        return s;
    };
    // This run must come first, since it writes rec.txt, which the replay reads.
    auto first = summaryOf({"--input", (p / "taps.txt").string(), "--record", (p / "rec.txt").string()}, "a.json");
    auto second = summaryOf({"--input", (p / "taps.txt").string()}, "b.json");
    auto replay = summaryOf({"--input", (p / "rec.txt").string()}, "c.json");
    auto otherSeed = summaryOf({"--input", (p / "taps.txt").string(), "--seed", "43"}, "d.json");
    EXPECT_EQ(first["demo"]["taps"], 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, replay);
    // Without this check the comparisons above would also pass if the seed had no effect.
    EXPECT_NE(first["demo"]["randomDraw"], otherSeed["demo"]["randomDraw"]);
}

// Plays the same 90 seconds twice and compares the whole summaries, timing aside. Each run has its
// own data folder; with a shared one, what the first run stores could change the second.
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
    // Guards against an empty success: two games in which no run took place would be equal as
    // well.
    EXPECT_FALSE(a["game"]["runs"].empty());
    EXPECT_EQ(a, b);
}

// What a person sees: the title screen, then the runner on the track under the HUD.
TEST(AppRun, HeadlessScreenshotsShowTheTitleAndTheRun) {
    TempDir dir;
    auto p = dir.path();
    // Without the autopilot nobody starts a run, so after half a second the title is still
    // showing.
    RunResult title = runApp({"--headless", "--scene", "game", "--seconds", "0.5", "--data-dir", (p / "data").string(),
                              "--screenshot", (p / "title.png").string()},
                             p);
    ASSERT_EQ(title.code, 0) << title.err;
    // A picture every 4 seconds, numbered from 0000; the one used below, shot-0001.png, is the
    // second.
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
        // Each channel is cut to 16 levels, so faint shading doesn't count as a new colour. A 540
        // x 960 picture gives 34 x 60 = 2040 samples.
        std::set<uint32_t> seen;
        for (int y = 0; y < t.height(); y += 16)
            for (int x = 0; x < t.width(); x += 16) {
                Color c = t.getPixel(x, y);
                // Packs the three levels into four bits each: red 1, green 0.5 and blue 0 become
                // 15, 7 and 0, or 0xF70.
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

// Checks rules that must hold for every run, whatever the runs look like, so a change in how the
// autopilot plays need not break the test.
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
    // At least three runs, so that some were followed by another; the check of the committed
    // values below needs that.
    ASSERT_GE(runs.size(), 3u);
    float bestDistance = 0;
    for (const nlohmann::json& run : runs) {
        float seconds = run["end"].get<float>() - run["start"].get<float>();
        // Distance is counted in whole cells of 10: a run of 42 cells has a distance of 420.
        EXPECT_FLOAT_EQ(run["distance"].get<float>(), 10.0f * run["cells"].get<float>()) << run;
        // 30 points for every second of running, and more for coins and enemies on top.
        EXPECT_GE(run["points"].get<float>(), 30.0f * seconds * 0.95f) << run;
        // With neither coins nor enemies only the running time earns points, so there is an upper
        // bound too. A run of 20 s should have about 600 points: at least 570 by the check above,
        // and no more than 630 by this one.
        if (run["coins"] == 0 && run["enemies"] == 0) {
            EXPECT_NEAR(run["points"].get<float>(), 30.0f * seconds, 30.0f) << run;
        }
        EXPECT_FALSE(run["dieReason"].get<std::string>().empty()) << run;
        bestDistance = std::max(bestDistance, run["distance"].get<float>());
    }
    // The last run's values are committed only when a next run starts.
    float committed = s["game"]["bests"]["m_distanceRun"].get<float>();
    // Not an equality, because the last run may be the longest and isn't committed yet. The check
    // for more than zero shows that an earlier run was.
    EXPECT_LE(committed, bestDistance);
    EXPECT_GT(committed, 0);
}

// Starts at the start scene with a real server process, lets the autopilot leave by the menus,
// then reads in the server's own database what reached it.
TEST(AppRun, AutopilotQuitLeavesTheWayAPlayerDoesAndEndsTheApp) {
    TempDir dir;
    auto p = dir.path();
    // Declared after the temporary folder and so destroyed before it: the server has ended by the
    // time its database is removed.
    ServerProcess server(p / "events.sqlite");
    ASSERT_FALSE(server.url.empty());
    RunResult r = runApp({"--headless", "--no-render", "--autopilot", "--autopilot-quit", "--seconds", "8", "--server",
                          server.url, "--data-dir", (p / "data").string(), "--summary", (p / "s.json").string()},
                         p);
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json s = readJson(p / "s.json");
    std::vector<std::string> screens;
    // The list has the screens in the order they opened. A null "closed" would mean that a screen
    // was still open when the app ended.
    for (const nlohmann::json& e : s["screens"]) {
        screens.push_back(e["screen"]);
        EXPECT_FALSE(e["closed"].is_null()) << e;
    }
    // A first start passes the gate and the consent; leaving goes through the post-roll page.
    EXPECT_EQ(screens,
              (std::vector<std::string>{"ageGate", "consent", "quitMenu", "ratingPrompt", "postroll", "rateItNow"}));
    // Leaving loads the start scene again, as the post-roll, which quits the app.
    EXPECT_EQ(s["scenes"].back()["scene"], "PrePostAd");
    // The way out begins after the 8 seconds of --seconds, so the game time may run past them, but
    // by less than 30 more.
    EXPECT_LT(s["gameSeconds"].get<double>(), 8 + 30);
    // These are the values kept on the device. The stars differ from the ones sent: 4 is stored
    // here, while the server's log below holds 3.
    EXPECT_EQ(s["stored"]["vlRatingPostad"], 1);
    EXPECT_EQ(s["stored"]["vlstars"], 4);
    EXPECT_EQ(s["stored"]["vlratingtries"], 1);

    // Must come before the database is opened: the server writes out its events as it ends, and
    // reading earlier could miss the rating.
    server.stop();
    server::SqliteEventStore events(p / "events.sqlite");
    // A log without the field is entered as "-", so it shows up in the comparison and isn't
    // dropped. Exactly one rating log is expected.
    std::vector<std::string> answers;
    for (const server::Event& e : events.events("/android/ad/feedback/rating.pl"))
        answers.push_back(server::fieldValue(e.fields, "stars").value_or("-"));
    // The prompt's three stars and OK: the rating log carries the stars given.
    EXPECT_EQ(answers, std::vector<std::string>{"3"});
}

TEST(AppRun, ScreensAndClicksOfTheMenusAppearInTheSummary) {
    TempDir dir;
    auto p = dir.path();
    // Back to the game from the background shows the resume picture; a tap on it goes on.
    writeFile(p / "away.txt", "2.0 pause\n3.0 resume\n4.0 tap 270 480\n");
    // A later start: the pre-roll page, closed at its top right corner; then the title's "more
    // games" button, once the icons are in.
    writeFile(p / "more.txt", "1.0 tap 525 15\n5.0 tap 65 614\n");
    // The app icon, at the left middle.
    writeFile(p / "icon.txt", "1.0 tap 525 15\n5.0 tap 67 480\n");
    // `clicks` is the number of store links the run should report; cases that leave it out expect
    // none.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> screens;
        std::string scene;  // the last one loaded
        size_t clicks = 0;
    };
    // The first case goes straight to the game scene. The other two name no scene and pass through
    // the start scene, which is why they meet the pre-roll page.
    const Case cases[] = {
        {{"--scene", "game", "--input", (p / "away.txt").string()}, {"resume"}, "game"},
        {{"--input", (p / "more.txt").string()}, {"preroll", "appList"}, "applist"},
        {{"--input", (p / "icon.txt").string()}, {"preroll"}, "game", 1},
    };
    // Needed before the loop, as writeFile doesn't create folders.
    std::filesystem::create_directories(p / "data");
    // All cases share one data folder. The preferences are written afresh for each, so what an
    // earlier case stored there can't carry over.
    for (const Case& c : cases) {
        // The gate answered on an earlier start.
        writeFile(p / "data" / "prefs.json",
                  R"({"float": {}, "int": {"VLAVerification": 1990, "VLmyAgeSelection": 1990, "VLGDPRset": 1}, "string": {}})");
        std::vector<std::string> args = {"--headless", "--no-render", "--seconds", "6", "--data-dir", (p / "data").string(),
                                         "--summary", (p / "s.json").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = runApp(args, p);
        ASSERT_EQ(r.code, 0) << r.err;
        const nlohmann::json summary = readJson(p / "s.json");
        std::vector<std::string> screens;
        // A summary without the key counts as one with an empty list; the clicks below are read
        // the same way.
        for (const nlohmann::json& e : summary.value("screens", nlohmann::json::array())) screens.push_back(e["screen"]);
        EXPECT_EQ(screens, c.screens) << c.args[1];
        EXPECT_EQ(summary["scenes"].back()["scene"], c.scene) << c.args[1];
        ASSERT_EQ(summary.value("clicks", nlohmann::json::array()).size(), c.clicks) << c.args[1];
        // Each link must carry the id of the very item that was clicked, right after the fixed
        // start.
        for (const nlohmann::json& click : summary.value("clicks", nlohmann::json::array()))
            EXPECT_TRUE(click["url"].get<std::string>().starts_with("market://details?id=" + click["item"].get<std::string>()))
                << click;
    }
}

// The demo scene has no way out for the autopilot to take, so the app has to report that with exit
// code 1 and not end as if all had gone well.
TEST(AppRun, AWayOutThatNeverEndsTheAppFails) {
    TempDir dir;
    RunResult r = runApp({"--headless", "--no-render", "--scene", "demo", "--autopilot-quit", "--seconds", "1",
                          "--data-dir", (dir.path() / "data").string()},
                         dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("did not quit"), std::string::npos) << r.err;
}

// How sharp a picture is: the share of neighbouring pixels that differ by more than half the
// range. A picture drawn small and scaled up has its steps spread over two pixels.
double hardEdgeShare(const Texture& t) {
    // Only pairs side by side on every second row are compared. The picture must be at least two
    // pixels wide, or the division at the end has no pairs to divide by.
    long hard = 0, pairs = 0;
    for (int y = 0; y < t.height(); y += 2)
        for (int x = 0; x + 1 < t.width(); ++x) {
            Color a = t.getPixel(x, y), b = t.getPixel(x + 1, y);
            // The sum over three channels goes from 0 to 3, so 1.5 is half the range. Black next
            // to white gives 3 and counts; with a middle grey between them there are two steps of
            // 1.5, and neither counts.
            float d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            hard += d > 1.5f ? 1 : 0;
            ++pairs;
        }
    return static_cast<double>(hard) / static_cast<double>(pairs);
}

// A first start: the start scene measures the device, the autopilot answers the age gate, and
// the start scene hands over to the game; the summary says when each scene loaded and
// activated and what the optimiser decided.
TEST(AppRun, AFirstStartGoesThroughTheStartSceneIntoTheGame) {
    TempDir dir;
    auto p = dir.path();
    // `name` gives both the data folder and the output files, so every call is a first start with
    // nothing stored.
    auto run = [&](const std::vector<std::string>& extra, const char* name) {
        std::vector<std::string> args = {"--headless", "--autopilot", "--seconds", "8", "--data-dir", (p / name).string(),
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
    // The game may load only once the start scene is active. It may be activated at the moment it
    // has loaded, so the second check allows equal times.
    EXPECT_GT(scenes[1]["loaded"].get<double>(), scenes[0]["activated"].get<double>());
    EXPECT_GE(scenes[1]["activated"].get<double>(), scenes[1]["loaded"].get<double>());
    EXPECT_EQ(fast["optimizer"], (nlohmann::json{{"slow", false}, {"level", 0}, {"divider", 1.0}, {"width", 540},
                                                 {"height", 960}, {"quality", "Good"}}));
    EXPECT_EQ(fast["errorCount"], 0) << fast["errors"];

    // Level 2 brings a divider of 2, which turns 540 x 960 into 270 x 480.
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
    // The saved picture keeps the screen's size whatever size the game is drawn at, so only its
    // sharpness can tell the two apart.
    ASSERT_EQ(soft.width(), 540);
    ASSERT_EQ(soft.height(), 960);
    EXPECT_LT(hardEdgeShare(soft), hardEdgeShare(sharp) * 0.5) << hardEdgeShare(soft) << " " << hardEdgeShare(sharp);
}

// Returns the names in the order the screens opened. The summary must have a "screens" entry,
// since operator[] on a constant object supplies no default.
std::vector<std::string> screenNames(const nlohmann::json& summary) {
    std::vector<std::string> names;
    for (const auto& entry : summary["screens"]) names.push_back(entry["screen"]);
    return names;
}

// The start-up chain as a player passes it: the year of birth and, from 16 on, the consent on
// the first start; the pre-roll page on later ones, also offline from the cache.
TEST(AppRun, TheStartUpChainAsksOnceAndShowsThePageOnLaterStarts) {
    TempDir dir;
    auto p = dir.path();
    // `data` is the folder of stored values and `name` the summary file. They are separate so that
    // several starts can share one player's folder.
    auto run = [&](const std::vector<std::string>& extra, const char* data, const char* name) {
        std::vector<std::string> args = {"--headless", "--autopilot", "--size", "270x480", "--data-dir", (p / data).string(),
                                         "--summary", (p / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 0) << r.err;
        return readJson(p / name);
    };
    // The runs on "adult" build on each other: this one stores the answers that the next two rely
    // on, so their order must stay.
    nlohmann::json first = run({"--seconds", "8", "--birth-year", "1990"}, "adult", "first.json");
    EXPECT_EQ(screenNames(first), (std::vector<std::string>{"ageGate", "consent"})) << first["screens"];
    EXPECT_EQ(first["stored"]["VLAVerification"], 1990);
    EXPECT_EQ(first["stored"]["VLmyAgeSelection"], 1990);
    EXPECT_EQ(first["stored"]["VLGDPRset"], 1);
    EXPECT_EQ(first["scene"], "game");
    EXPECT_NE(first["game"]["phase"], "title") << "the autopilot plays on into a run";
    EXPECT_EQ(first["errorCount"], 0) << first["errors"];

    // No year of birth is passed, and none is needed, as the gate must not come up again.
    nlohmann::json later = run({"--seconds", "4"}, "adult", "later.json");
    EXPECT_EQ(screenNames(later), (std::vector<std::string>{"preroll"})) << later["screens"];
    EXPECT_EQ(later["scene"], "game");
    EXPECT_EQ(later["stored"]["VLGDPRset"], 1);

    nlohmann::json offline = run({"--seconds", "4", "--offline"}, "adult", "offline.json");
    EXPECT_EQ(screenNames(offline), (std::vector<std::string>{"preroll"})) << "the cached page";
    EXPECT_EQ(offline["scene"], "game");

    // A folder of its own makes this a first start again. The consent value is set here too, to 2
    // and not 1, although the screen never appears.
    nlohmann::json child = run({"--seconds", "7", "--birth-year", "2015"}, "child", "child.json");
    EXPECT_EQ(screenNames(child), (std::vector<std::string>{"ageGate"})) << "no consent asked under 16";
    EXPECT_EQ(child["stored"]["VLAVerification"], 2015);
    EXPECT_EQ(child["stored"]["VLGDPRset"], 2);
    EXPECT_EQ(child["scene"], "game");
}

// The settings screen opens from the gear on the game's title screen, in the running app: the
// page is left with Back, then the gear is tapped.
TEST(AppRun, TheTitleScreensGearOpensTheConsentSettings) {
    TempDir dir;
    auto p = dir.path();
    auto run = [&](const std::vector<std::string>& extra, const char* name) {
        std::vector<std::string> args = {"--headless", "--size", "270x480", "--data-dir", (p / "data").string(),
                                         "--summary", (p / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 0) << r.err;
        return readJson(p / name);
    };
    // Run only for what it leaves in the data folder: with the gate and the consent answered, the
    // next start goes to the pre-roll page.
    run({"--autopilot", "--seconds", "8"}, "first.json");
    // Escape closes the page at 1.5 s, and the tap follows at 3.0 s, when the title is up. Taps
    // are measured from the top left corner of the 270 x 480 window.
    writeFile(p / "gear.txt", "1.5 key escape\n3.0 tap 24 24\n");
    nlohmann::json later = run({"--input", (p / "gear.txt").string(), "--seconds", "4"}, "later.json");
    EXPECT_EQ(screenNames(later), (std::vector<std::string>{"preroll", "settings"})) << later["screens"];
    EXPECT_TRUE(later["screens"].back()["closed"].is_null()) << "still open at the end";
}

// The age gate's question in the language --locale gives: German and Hindi have their own,
// Arabic keeps the English one.
TEST(AppRun, TheAgeGateAsksInTheLocalesLanguage) {
    TempDir dir;
    auto p = dir.path();
    // Each language gets its own data folder, so the gate comes up every time. Without the
    // autopilot nobody answers it, and it is still open when the picture is taken.
    auto shot = [&](const char* locale) {
        const std::string name = std::string("gate-") + locale;
        RunResult r = runApp({"--headless", "--seconds", "0.5", "--locale", locale, "--data-dir", (p / name).string(),
                              "--screenshot", (p / (name + ".png")).string()},
                             p);
        EXPECT_EQ(r.code, 0) << r.err;
        std::string bytes = readFile(p / (name + ".png"));
        Texture t;
        EXPECT_TRUE(t.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) << name;
        return t;
    };
    // Pixels that differ in the band of the question at the top of the gate.
    auto questionDiffers = [](const Texture& a, const Texture& b) {
        int differ = 0;
        // Rows count from the bottom, so the top of the screen has the high numbers. In a picture
        // 960 high the band is rows 790 to 934, or 145 x 540 = 78300 pixels.
        for (int y = a.height() - 170; y < a.height() - 25; ++y)
            for (int x = 0; x < a.width(); ++x) {
                const Color c = a.getPixel(x, y), d = b.getPixel(x, y);
                // A pixel counts when its three channels together differ by more than 0.3 out of a
                // possible 3, which passes over faint differences.
                differ += std::abs(c.r - d.r) + std::abs(c.g - d.g) + std::abs(c.b - d.b) > 0.3f;
            }
        return differ;
    };
    const Texture english = shot("en"), german = shot("de"), arabic = shot("ar"), hindi = shot("hin");
    EXPECT_GT(questionDiffers(english, german), 500);
    EXPECT_GT(questionDiffers(english, hindi), 500);
    EXPECT_GT(questionDiffers(german, hindi), 500);
    // Zero, not merely few: the same question in the same frame has to give the same picture.
    EXPECT_EQ(questionDiffers(english, arabic), 0);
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
    // At 65 seconds the run lasts just past the first 60 s pass, so one replacement can be seen.
    auto run = [&](const std::vector<std::string>& extra, const char* name) {
        std::vector<std::string> args = {"--headless", "--no-render", "--scene", "game", "--autopilot", "--seconds", "65",
                                         "--data-dir", (p / name).string(), "--summary", (p / name).string() + ".json"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = runApp(args, p);
        EXPECT_EQ(r.code, 0) << r.err;
        return readJson((p / name).string() + ".json");
    };
    // Copied out of the summary, which is a temporary here; a reference into it would be left
    // dangling.
    const nlohmann::json online = run({}, "online")["banners"];
    ASSERT_GE(online.size(), 2u) << online;
    EXPECT_EQ(online[0]["provider"], "adx");
    EXPECT_LT(online[0]["shown"].get<double>(), 2);
    // Replaced by the 60 s pass; a full-screen advertisement on screen then holds the pass back.
    EXPECT_NEAR(online[0]["hidden"].get<double>(), 61, 2);
    // The last banner is still up when the run ends, so it has no time of hiding.
    EXPECT_TRUE(online.back()["hidden"].is_null());

    const nlohmann::json offline = run({"--offline"}, "offline")["banners"];
    // Exactly one entry: the house banner stays for the whole run and isn't replaced at the 60 s
    // pass.
    ASSERT_EQ(offline.size(), 1u) << offline;
    EXPECT_EQ(offline[0]["provider"], "house");
    EXPECT_TRUE(offline[0]["hidden"].is_null());
}

// On the title screen a banner covers the bottom edge, online (a network banner) and offline
// (the house banner), while the sand-coloured track shows just above it.
TEST(AppRun, TheTitleScreenShowsTheBannerAtTheBottom) {
    TempDir dir;
    auto p = dir.path();
    // Each mode has its own data folder, so the offline run can't draw on anything the online one
    // stored.
    for (const char* mode : {"online", "offline"}) {
        std::vector<std::string> args = {"--headless", "--scene", "game", "--seconds", "3", "--data-dir", (p / mode).string(),
                                         "--screenshot", (p / mode).string() + ".png"};
        if (std::string(mode) == "offline") args.push_back("--offline");
        RunResult r = runApp(args, p);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string bytes = readFile((p / mode).string() + ".png");
        Texture shot;
        ASSERT_TRUE(shot.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
        // How far a row near the bottom (row 0 is the bottom) is from the track's row above.
        auto rowDifference = [&](int y) {
            // The result is the average difference per channel along the row, from 0 for equal
            // rows to 1 for black against white.
            float sum = 0;
            for (int x = 0; x < shot.width(); ++x) {
                // Row 110 is the reference and must lie on the track, above the banner. If the
                // banner's height or place changes, this row and the two checked below have to
                // change with it.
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
