// bench_startscene [RUNS]: how long the start scene takes to appear and to hand over.
//
// Each run starts this program again as a child process, headless, in one of two roles:
//   empty  an empty SDL + GL program: an offscreen context, one cleared frame read back;
//   app    the app's own start: embedded server, offscreen display, world, standard systems,
//          build list, scene 0 "PrePostAd" (as `vantorix --headless` does), frames until the
//          game scene has drawn its first frame.
// A child writes one line per milestone to its stdout as it reaches it; the parent stamps each
// line when it arrives, from the moment it spawned the child. The app child also measures its
// own frames and reports "go" to the game's first frame and the frames of the held load (the
// CPU time of each frame's loop step, before activation and the activation frame apart). The
// frames that built a step of the load are also told apart from those after its last step,
// which only wait for "go": their longest is what the start scene's own frames vary by.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Display.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/systems/StandardSystems.h"
#include "engine/text/TextEngine.h"
#include "scenes/BuildList.h"
#include "server/EmbeddedServer.h"
#include "shell/OptimizeScreen.h"
#include "shell/SceneLoadReport.h"
#include "shell/loadingActivityIndicator.h"
#include "web/ServerHosts.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The CPU time this thread has used: unlike the wall clock, not stretched when another process
// takes the core.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void milestone(const char* name) {
    std::printf("%s\n", name);
    std::fflush(stdout);
}

int emptyChild() {
    std::string error;
    auto context = vx::GlContext::createOffscreen(540, 960, error);
    if (!context) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    vx::TextEngine text;
    vx::GlRenderer renderer(*context, text);
    renderer.beginFrame(540, 960, vx::Color::black());
    renderer.endFrame();
    vx::Texture shot;
    renderer.readPixels(shot);
    milestone("first-frame");
    return 0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int appChild() {
    vx::server::EmbeddedServer server(vx::server::EmbeddedServer::Options{VX_SERVER_CONTENT_DIR, {}, false, 1});
    std::string error;
    std::unique_ptr<vx::app::Display> display = vx::app::Display::offscreen(540, 960, false, error);
    if (!display) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("bench_startscene." + std::to_string(getpid()));
    vx::WorldConfig config;
    config.dataDir = data;
    config.assetsDir = VX_ASSETS_DIR;
    config.echoLog = false;
    config.renderer = display->makeRenderer(data / "gl-programs");
    vx::World world(std::move(config));
    vx::addStandardSystems(world, {display->textEngine(), false});
    VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world);
    hosts.androidAdServer = hosts.androidSslServer = hosts.iosAdServer = hosts.windowsAdServer = server.url();
    world.platform().urlOpener = [](const std::string&) { return true; };
    world.setBuildList(vx::scenes::makeBuildList({true, 0}));
    vx::SceneLoadReport::of(world);
    world.loadScene(0);
    display->attach(world);

    std::vector<double> heldFrames, builtFrames, heldCpu, builtCpu;
    double activationFrame = 0;
    Clock::time_point go{};
    bool startShown = false, wentOn = false;
    for (int frame = 0; frame < 2000; ++frame) {
        const vx::AsyncOperationPtr load = vx::OptimizeScreen::async(world);
        const bool heldLoad = load && !load->isDone();
        // A held load's progress stops at 0.9 once its last step is built.
        const bool built = heldLoad && load->progress() >= 0.9f;
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        const bool inGame = world.activeScene().name == "game";
        display->pumpEvents(world);
        world.frame();
        display->present();
        const double took = secondsSince(start), cpu = threadCpuSeconds() - cpuStart;
        if (heldLoad && !inGame && world.activeScene().name == "game") {
            activationFrame = took;
        } else if (heldLoad) {
            (built ? builtFrames : heldFrames).push_back(took);
            (built ? builtCpu : heldCpu).push_back(cpu);
        }
        if (!startShown && world.activeScene().name == "PrePostAd") {
            startShown = true;
            milestone("start-scene-first-frame");
        }
        const vx::loadingActivityIndicator* indicator = vx::loadingActivityIndicator::find(world);
        if (!wentOn && indicator && indicator->enabled() && startShown) {
            wentOn = true;
            go = Clock::now();
        }
        if (inGame) {
            std::printf("go-to-game-first-frame %.6f\n", std::chrono::duration<double>(Clock::now() - go).count());
            auto longest = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
            std::vector<double> all = heldFrames;
            all.insert(all.end(), builtFrames.begin(), builtFrames.end());
            std::printf("held-load-frames %zu median %.6f longest %.6f activation %.6f\n", all.size(), median(all),
                        longest(all), activationFrame);
            std::printf("building-frames %zu median %.6f longest %.6f\n", heldFrames.size(), median(heldFrames),
                        longest(heldFrames));
            std::printf("built-frames %zu median %.6f longest %.6f\n", builtFrames.size(), median(builtFrames),
                        longest(builtFrames));
            std::vector<double> allCpu = heldCpu;
            allCpu.insert(allCpu.end(), builtCpu.begin(), builtCpu.end());
            std::printf("held-load-cpu median %.6f building %.6f built %.6f\n", median(allCpu), longest(heldCpu),
                        longest(builtCpu));
            milestone("game-first-frame");
            break;
        }
    }
    std::filesystem::remove_all(data);
    return 0;
}

struct ChildRun {
    std::vector<std::pair<std::string, double>> lines;  // text, seconds since spawn
};

ChildRun runChild(const char* self, const char* role) {
    int pipeFds[2];
    ChildRun run;
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string selfPath = self, roleArg = role;
    char* argv[] = {selfPath.data(), roleArg.data(), nullptr};
    const auto spawned = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed) {
        close(pipeFds[0]);
        return run;
    }
    std::FILE* in = fdopen(pipeFds[0], "r");
    char line[256];
    while (std::fgets(line, sizeof line, in)) {
        std::string text(line);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        run.lines.emplace_back(text, secondsSince(spawned));
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

double stampOf(const ChildRun& run, const std::string& name) {
    for (const auto& [text, t] : run.lines)
        if (text == name) return t;
    return -1;
}

double valueAfter(const ChildRun& run, const std::string& key, const std::string& field) {
    for (const auto& [text, t] : run.lines) {
        if (text.rfind(key, 0) != 0) continue;
        const size_t at = field.empty() ? key.size() : text.find(" " + field + " ");
        if (at == std::string::npos) return -1;
        return std::atof(text.c_str() + at + (field.empty() ? 0 : field.size() + 2));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::string(argv[1]) == "empty") return emptyChild();
    if (argc > 1 && std::string(argv[1]) == "app") return appChild();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> empty, start, goToGame, heldMedian, heldLongest, activation, buildingLongest, builtLongest;
    std::vector<double> cpuMedian, cpuBuilding, cpuBuilt;
    for (int i = 0; i < runs; ++i) {
        empty.push_back(stampOf(runChild(argv[0], "empty"), "first-frame"));
        ChildRun app = runChild(argv[0], "app");
        start.push_back(stampOf(app, "start-scene-first-frame"));
        goToGame.push_back(valueAfter(app, "go-to-game-first-frame ", ""));
        heldMedian.push_back(valueAfter(app, "held-load-frames", "median"));
        heldLongest.push_back(valueAfter(app, "held-load-frames", "longest"));
        activation.push_back(valueAfter(app, "held-load-frames", "activation"));
        buildingLongest.push_back(valueAfter(app, "building-frames", "longest"));
        builtLongest.push_back(valueAfter(app, "built-frames", "longest"));
        cpuMedian.push_back(valueAfter(app, "held-load-cpu", "median"));
        cpuBuilding.push_back(valueAfter(app, "held-load-cpu", "building"));
        cpuBuilt.push_back(valueAfter(app, "held-load-cpu", "built"));
    }
    auto ms = [](double s) { return s * 1000.0; };
    std::printf("median of %d runs, headless, 540x960, milliseconds\n", runs);
    std::printf("  empty SDL + GL program: process start to first frame   %8.1f\n", ms(median(empty)));
    std::printf("  vantorix: process start to first frame of PrePostAd    %8.1f\n", ms(median(start)));
    std::printf("  vantorix: \"go\" to first frame of the game scene         %8.1f\n", ms(median(goToGame)));
    const double m = median(heldMedian);
    std::printf("  held load, frames before activation: median %.2f, longest %.2f (%.1fx the median)\n", ms(m),
                ms(median(heldLongest)), m > 0 ? median(heldLongest) / m : 0.0);
    std::printf("    longest while building a step %.2f (%.1fx), after the last step %.2f (%.1fx)\n",
                ms(median(buildingLongest)), m > 0 ? median(buildingLongest) / m : 0.0, ms(median(builtLongest)),
                m > 0 ? median(builtLongest) / m : 0.0);
    const double c = median(cpuMedian);
    std::printf("  held load, the main thread's CPU a frame: median %.2f, longest while building a step %.2f (%.1fx),\n"
                "    after the last step %.2f (%.1fx)\n",
                ms(c), ms(median(cpuBuilding)), c > 0 ? median(cpuBuilding) / c : 0.0, ms(median(cpuBuilt)),
                c > 0 ? median(cpuBuilt) / c : 0.0);
    std::printf("  held load, the frame that activates the game scene:     %.2f (%.1fx the median)\n",
                ms(median(activation)), m > 0 ? median(activation) / m : 0.0);
    return 0;
}
