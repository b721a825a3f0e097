#include "app/App.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Display.h"
#include "app/Summary.h"
#include "shell/Calendar.h"
#include "engine/core/SummaryReporter.h"
#include "engine/core/World.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/InputScript.h"
#include "engine/sdk/MobileAds.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/sdk/MobileAds.h"
#include "engine/systems/StandardSystems.h"
#include "engine/time/Time.h"
#include "menus/DeviceDateTime.h"
#include "scenes/AutopilotQuit.h"
#include "scenes/BuildList.h"
#include "shell/SceneLoadReport.h"
#include "shell/ScreenReport.h"
#include "server/EmbeddedServer.h"
#include "shell/StoredKeys.h"
#include "web/ClickReport.h"
#include "web/ServerHosts.h"

namespace vx::app {

namespace {

// Every failure of the app is one line on stderr.
void say(const std::string& line) { std::fprintf(stderr, "vantorix: %s\n", line.c_str()); }

// The windowed app builds a background load for up to this long a frame; fixed-step runs build
// one step a frame, so that they stay the same from run to run.
constexpr double kWindowLoadBudgetSeconds = 0.004;

// Longest wall-clock wait of a headless frame for the transfers it has running.
constexpr double kHeadlessTransferWait = 3;

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

std::optional<int> resolveScene(const BuildList& list, const std::string& scene) {
    if (scene.empty()) return 0;
    char* end = nullptr;
    long index = std::strtol(scene.c_str(), &end, 10);
    if (end && *end == '\0') {
        if (index >= 0 && index < static_cast<long>(list.size())) return static_cast<int>(index);
        return std::nullopt;
    }
    const int byName = buildIndexOf(list, scene);
    if (byName < 0) return std::nullopt;
    return byName;
}

std::string sceneNames(const BuildList& list) {
    std::string names;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) names += ", ";
        names += std::to_string(i) + " " + list[i].name;
    }
    return names;
}

// The local date a headless run's device starts at: 2026-01-01 00:00, as ticks.
constexpr int64_t kHeadlessStartTicks = 639'028'224'000'000'000;

// How long the way out of --autopilot-quit may take before the run counts as failed.
constexpr double kWayOutSeconds = 60;

// Makes the folder an output flag writes into (the file's parent, or the folder itself).
bool makeFolder(const std::filesystem::path& folder, std::string& reason) {
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (ec) reason = "cannot create folder " + folder.string() + ": " + ec.message();
    return !ec;
}

bool writePng(Renderer& renderer, const std::string& path, std::string& reason) {
    Texture shot;
    if (!renderer.readPixels(shot)) {
        reason = "no frame to read (--no-render draws nothing)";
        return false;
    }
    std::vector<uint8_t> png;
    if (!shot.encodePng(png)) {
        reason = "the frame could not be encoded as PNG";
        return false;
    }
    return writeFileAtomically(path, {reinterpret_cast<const char*>(png.data()), png.size()}, &reason);
}

// The --record file, open for the whole run and closed (and checked) when the run is over.
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() {
        if (file_) std::fclose(file_);
    }
    bool open(const std::string& path, int width, int height, std::string& reason) {
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) {
            reason = std::strerror(errno);
            return false;
        }
        std::fprintf(file_, "# recorded input, screen %dx%d\n", width, height);
        return true;
    }
    std::FILE* get() const { return file_; }
    // False, with the reason, when anything written was lost (a full disk).
    bool close(std::string& reason) {
        if (!file_) return true;
        bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
        if (!ok) reason = std::strerror(errno);
        if (std::fclose(file_) != 0 && ok) {
            reason = std::strerror(errno);
            ok = false;
        }
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_ = nullptr;
};

// Everything a run needs, made by setUp() in this order and torn down in the reverse: the
// world goes before the server it talks to and the display it draws on.
struct Session {
    bool headless = false;
    double seconds = 0;
    std::optional<InputScript> script;
    BuildList buildList;
    std::optional<int> scene;  // the build index the run opens with; none for an unknown name
    std::unique_ptr<Resources> resources;  // see decodeFirstPictures; the world takes them over
    std::unique_ptr<Display> display;
    std::future<std::unique_ptr<server::EmbeddedServer>> startingServer;  // see startEmbeddedServer
    std::unique_ptr<server::EmbeddedServer> embedded;
    std::unique_ptr<World> world;
    RecordFile record;
};

// What the frame loop measured, and the first output it could not write.
struct LoopResult {
    FrameStats stats;
    double wallSeconds = 0;
    bool failed = false;
};

// Returns 0, or the exit code of the line it printed.
int readScript(const Options& options, Session& s) {
    if (options.inputFile.empty()) return 0;
    std::ifstream in(options.inputFile, std::ios::binary);
    if (!in) {
        say("cannot read input file " + options.inputFile);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    InputScriptError error;
    s.script = InputScript::parse(text.str(), &error);
    if (!s.script) {
        say(options.inputFile + ":" + std::to_string(error.line) + ": " + error.message);
        return 2;
    }
    return 0;
}

// The folders of every output flag exist before the first frame, and the recording is open.
int prepareOutputs(const Options& options, Session& s) {
    std::string reason;
    auto parentOf = [](const std::string& file) { return std::filesystem::path(file).parent_path(); };
    struct Output {
        const std::string& file;
        std::filesystem::path folder;
    };
    for (const Output& o : {Output{options.summaryFile, parentOf(options.summaryFile)},
                            Output{options.screenshotFile, parentOf(options.screenshotFile)},
                            Output{options.recordFile, parentOf(options.recordFile)},
                            Output{options.screenshotDir, options.screenshotDir}}) {
        if (o.file.empty() || makeFolder(o.folder, reason)) continue;
        say("cannot write " + o.file + ": " + reason);
        return 1;
    }
    if (!options.recordFile.empty() && !s.record.open(options.recordFile, options.width, options.height, reason)) {
        say("cannot write " + options.recordFile + ": " + reason);
        return 1;
    }
    return 0;
}

// Where an offline run's requests are addressed: the embedded server's host. Nothing listens
// there, as an offline device's requests fail before they would leave.
constexpr const char* kOfflineServerUrl = "http://127.0.0.1";

// The embedded server starts on a thread of its own while the display is made, as neither
// needs the other; makeWorld takes it over. With TLS, for the paths the game reaches over https
// (the ad-played log); the client trusts exactly the server's own certificate, handed over as
// text rather than through a file. An offline run starts none: nothing could reach it.
void startEmbeddedServer(const Options& options, Session& s) {
    if (options.server != "embedded" || options.offline) return;
    s.startingServer = std::async(std::launch::async, [] {
        return std::make_unique<server::EmbeddedServer>(server::EmbeddedServer::Options{VX_SERVER_CONTENT_DIR, {}, true, 1});
    });
}

// The pictures the first scene's first frame shows decode on threads of their own while the
// display is made, rather than in that frame.
void decodeFirstPictures(Session& s) {
    s.resources = std::make_unique<Resources>(VX_ASSETS_DIR);
    if (!s.scene) return;
    for (const std::string& name : s.buildList[static_cast<size_t>(*s.scene)].firstPictures)
        if (TexturePtr picture = s.resources->loadTexture(name)) picture->decodeAhead();
}

int makeWorld(const Options& options, Session& s) {
    const std::string& caFile = options.caFile;
    if (!caFile.empty() && !std::ifstream(caFile)) {
        say("cannot read --ca-file " + caFile);
        return 2;
    }
    std::string serverUrl = options.server;
    if (serverUrl == "embedded" && options.offline) {
        serverUrl = kOfflineServerUrl;
    } else if (serverUrl == "embedded") {
        try {
            s.embedded = s.startingServer.get();
        } catch (const std::exception& e) {
            say(std::string("cannot start the embedded server: ") + e.what());
            return 1;
        }
        serverUrl = s.embedded->url();
    }

    WorldConfig config;
    config.dataDir = options.dataDir;
    config.assetsDir = VX_ASSETS_DIR;
    config.resources = std::move(s.resources);
    config.seed = options.seed;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    if (s.headless) {
        config.clock = std::make_unique<FixedStepClock>(options.step);
    } else {
        config.clock = std::make_unique<RealClock>();
        config.sceneLoadBudget = {kWindowLoadBudgetSeconds, 1};
    }
    config.renderer = s.display->makeRenderer(resolveDataDirectory(options.dataDir, processEnvironment) / "gl-programs");
    s.world = std::make_unique<World>(std::move(config));
    World& world = *s.world;
    addStandardSystems(world, {s.display->textEngine(), !s.headless});
    VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world);
    hosts.androidAdServer = hosts.androidSslServer = hosts.iosAdServer = hosts.windowsAdServer = serverUrl;
    if (options.offline) world.system<NetSystem>()->client().setOffline(true);
    sdk::MobileAds& mobileAds = sdk::MobileAds::of(world);
    mobileAds.settings.networkUrl = serverUrl + "/adnetwork/load";
    mobileAds.settings.appId = world.platform().applicationIdentifier;
    mobileAds.settings.viewerAutopilot = s.headless;
    if (s.embedded) world.system<NetSystem>()->client().setCaPem(s.embedded->tlsCertificatePem());
    else if (!caFile.empty()) world.system<NetSystem>()->client().setCaFile(caFile);
    // A headless run steps a fixed clock: its transfers end in lock-step with the frames, so the
    // same seed and input give the same run.
    if (s.headless) world.system<NetSystem>()->client().setLockstep(kHeadlessTransferWait);
    mobileAds.settings.closeOrder = options.adCloseOrder;
    // A headless run records the addresses it would open instead of starting a browser.
    if (s.headless) world.platform().urlOpener = [](const std::string&) { return true; };
    if (!options.locale.empty()) {
        const LocaleLanguage locale = languageFromLocale(options.locale);
        world.platform().systemLanguage = locale.language;
        world.platform().localeLanguageCode = locale.iso3;
    }
    if (options.birthYear > currentYear(world)) {
        say("--birth-year " + std::to_string(options.birthYear) + " lies in the future");
        return 2;
    }
    world.setBuildList(std::move(s.buildList));
    // Its device clock starts at a fixed date and follows the run's real time, so that the dates
    // the rating dialogs store repeat from run to run.
    if (s.headless)
        DeviceDateTime::of(world).now = [&world] {
            return kHeadlessStartTicks + static_cast<int64_t>(world.time().realtimeAsDouble() * kTicksPerSecond);
        };
    // The reports every summary carries, empty lists when nothing happened.
    SceneLoadReport::of(world);
    ScreenReport::of(world);
    VorlaneWeb::ClickReport::of(world);

    if (!s.scene) {
        say("unknown scene '" + options.scene + "' (scenes: " + sceneNames(world.buildList()) + ")");
        return 2;
    }
    world.loadScene(*s.scene);
    if (options.autopilotQuit) world.createObject("Autopilot Quit").addComponent<scenes::AutopilotQuit>().startAt = s.seconds;
    return 0;
}

// The set-up: the input script, the build list (its first scene's pictures decoding meanwhile),
// the display, the output folders, the server and the world.
int setUp(const Options& options, Session& s) {
    s.headless = options.headless;
    if (!s.headless && !hasDisplay()) {
        say("no display found, running headless");
        s.headless = true;
    }
    s.seconds = options.seconds > 0 ? options.seconds : (s.headless ? 10.0 : 0.0);
    if (int code = readScript(options, s)) return code;
    startEmbeddedServer(options, s);
    s.buildList = scenes::makeBuildList({options.autopilot, options.slowDeviceLevel, options.birthYear, options.debugOverlay});
    s.scene = resolveScene(s.buildList, options.scene);
    decodeFirstPictures(s);

    std::string displayError;
    s.display = s.headless ? Display::offscreen(options.width, options.height, options.noRender, displayError)
                           : Display::window("Vantorix", options.width, options.height, displayError);
    if (!s.display) {
        say(displayError);
        return 1;
    }
    // An online run's first frames send requests: libcurl loads while the world is made, after
    // the display has loaded its own libraries. An offline run never needs it.
    if (!options.offline) HttpClient::loadLibraryAhead();
    if (int code = prepareOutputs(options, s)) return code;
    if (int code = makeWorld(options, s)) return code;

    World& world = *s.world;
    world.beforeInput = [&s](World& w) {
        if (!s.script) return;
        const double now = w.time().realtimeAsDouble();
        s.script->feed(w.input(), now, w.platform().screenHeight);
        for (bool paused : s.script->takePauses(now)) w.platform().setPaused(paused);
    };
    s.display->attach(world);
    return 0;
}

// The loop. Each frame: platform events, the world's frame, presenting it, then the frame's
// outputs (recorded input, a timed screenshot). It ends when the window closes, the game
// quits, the time is up or a screenshot cannot be written.
LoopResult runLoop(const Options& options, Session& s) {
    World& world = *s.world;
    InputRecorder recorder(s.record.get());
    LoopResult result;
    using Wall = std::chrono::steady_clock;
    const auto wallStart = Wall::now();
    auto rateStart = wallStart;
    int rateFrames = 0;
    double nextShot = options.screenshotEvery;
    int shotIndex = 0;
    const HttpClient& http = world.system<NetSystem>()->client();
    for (;;) {
        const auto frameStart = Wall::now();
        const double waitedBefore = http.lockstepWaitedSeconds();
        if (!s.display->pumpEvents(world)) break;
        world.frame();
        s.display->present();
        if (s.record.get()) recorder.record(world.input(), world.time().realtimeAsDouble(), world.platform().screenHeight);
        const auto frameEnd = Wall::now();
        result.stats.add(std::chrono::duration<double>(frameEnd - frameStart).count(),
                         http.lockstepWaitedSeconds() - waitedBefore);
        ++rateFrames;
        if (frameEnd - rateStart >= std::chrono::seconds(1)) {
            s.display->showFrameRate(rateFrames / std::chrono::duration<double>(frameEnd - rateStart).count());
            rateStart = frameEnd;
            rateFrames = 0;
        }
        const double now = world.time().realtimeAsDouble();
        if (options.screenshotEvery > 0 && now + 1e-9 >= nextShot) {
            char name[64];
            std::snprintf(name, sizeof name, "shot-%04d.png", shotIndex++);
            const std::string file = (std::filesystem::path(options.screenshotDir) / name).string();
            std::string reason;
            if (!writePng(world.renderer(), file, reason)) {
                say("cannot write " + file + ": " + reason);
                result.failed = true;
                break;
            }
            nextShot += options.screenshotEvery;
        }
        if (world.platform().quitRequested()) break;
        if (s.seconds > 0 && now + 1e-9 >= s.seconds && !options.autopilotQuit) break;
        if (options.autopilotQuit && now + 1e-9 >= s.seconds + kWayOutSeconds) {
            say("the app did not quit within " + std::to_string(static_cast<int>(kWayOutSeconds)) + " s of leaving");
            result.failed = true;
            break;
        }
    }
    result.wallSeconds = std::chrono::duration<double>(Wall::now() - wallStart).count();
    return result;
}

// The outputs after the run: the recording closed, the last frame, the summary. Returns the
// exit code: 1 when any of them (or a timed screenshot) failed, each failure said in a line.
int writeOutputs(const Options& options, Session& s, const LoopResult& loop) {
    World& world = *s.world;
    int code = loop.failed ? 1 : 0;
    std::string reason;
    if (!s.record.close(reason)) {
        say("cannot write " + options.recordFile + ": " + reason);
        code = 1;
    }
    if (!options.screenshotFile.empty() && !writePng(world.renderer(), options.screenshotFile, reason)) {
        say("cannot write " + options.screenshotFile + ": " + reason);
        code = 1;
    }
    if (!options.summaryFile.empty()) {
        nlohmann::json extra = nlohmann::json::object();
        std::vector<SummaryReporter*> reporters;
        world.systemsOfType<SummaryReporter>(reporters);
        world.findObjectsOfType<SummaryReporter>(reporters);
        for (const SummaryReporter* r : reporters) r->writeSummary(extra[r->summaryKey()]);
        extra["stored"] = storedKeysSummary(world.prefs());
        if (!writeSummary(options.summaryFile, makeSummary(world, loop.stats, loop.wallSeconds, extra), reason)) {
            say("cannot write " + options.summaryFile + ": " + reason);
            code = 1;
        }
    }
    return code;
}

// Ends the process as soon as the run's last effects are out: the world torn down (its
// components' last work, stored settings among it), the server stopped (its temporary store
// removed) and what stdio holds flushed. The display's teardown and
// the libraries' exit handlers would only free memory, which the process gives back by ending.
[[noreturn]] void exitProcess(Session& s, int code) {
    s.world.reset();
    s.embedded.reset();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

int run(const Options& options, Ending ending) {
    Session session;
    if (int code = setUp(options, session)) return code;
    LoopResult loop = runLoop(options, session);
    const int code = writeOutputs(options, session, loop);
    if (ending == Ending::ExitProcess) exitProcess(session, code);
    return code;
}

}  // namespace vx::app
