#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/Display.h"
#include "app/Summary.h"
#include "engine/core/SummaryReporter.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/net/NetSystem.h"
#include "engine/sdk/MobileAds.h"
#include "engine/systems/StandardSystems.h"
#include "scenes/BuildList.h"
#include "shell/StoredKeys.h"
#include "server/EmbeddedServer.h"
#include "web/ServerHosts.h"

namespace vx::app {

namespace {

// Longest wall-clock wait of a headless frame for the transfers it has running.
constexpr double kHeadlessTransferWait = 3;

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

std::optional<int> resolveScene(const World& world, const std::string& scene) {
    if (scene.empty()) return 0;
    char* end = nullptr;
    long index = std::strtol(scene.c_str(), &end, 10);
    if (end && *end == '\0') {
        if (index >= 0 && index < static_cast<long>(world.buildList().size())) return static_cast<int>(index);
        return std::nullopt;
    }
    int byName = world.buildIndexOf(scene);
    if (byName < 0) return std::nullopt;
    return byName;
}

std::string sceneNames(const World& world) {
    std::string names;
    for (size_t i = 0; i < world.buildList().size(); ++i) {
        if (i) names += ", ";
        names += std::to_string(i) + " " + world.buildList()[i].name;
    }
    return names;
}

// A certificate written out for the HTTP client to trust, removed when the run ends.
struct TrustFile {
    std::filesystem::path path;
    ~TrustFile() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(path, ignored);
    }
};

bool writeTrustFile(TrustFile& file, const std::string& pem) {
    file.path = std::filesystem::temp_directory_path() / ("vantorix-server-" + std::to_string(::getpid()) + ".pem");
    std::ofstream out(file.path, std::ios::binary);
    out << pem;
    return static_cast<bool>(out);
}

bool writePng(Renderer& renderer, const std::string& path) {
    Texture shot;
    if (!renderer.readPixels(shot)) return false;
    std::vector<uint8_t> png;
    if (!shot.encodePng(png)) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace

int run(const Options& options) {
    bool headless = options.headless;
    if (!headless && !hasDisplay()) {
        std::fprintf(stderr, "vantorix: no display found, running headless\n");
        headless = true;
    }
    double seconds = options.seconds > 0 ? options.seconds : (headless ? 10.0 : 0.0);

    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        std::ifstream in(options.inputFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vantorix: cannot read input file %s\n", options.inputFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        InputScriptError error;
        script = InputScript::parse(text.str(), &error);
        if (!script) {
            std::fprintf(stderr, "vantorix: %s:%d: %s\n", options.inputFile.c_str(), error.line, error.message.c_str());
            return 2;
        }
    }

    std::string displayError;
    std::unique_ptr<Display> display = headless ? Display::offscreen(options.width, options.height, options.noRender, displayError)
                                                : Display::window("Vantorix", options.width, options.height, displayError);
    if (!display) {
        std::fprintf(stderr, "vantorix: %s\n", displayError.c_str());
        return 1;
    }

    std::string caFile = options.caFile;
    if (!caFile.empty() && !std::ifstream(caFile)) {
        std::fprintf(stderr, "vantorix: cannot read --ca-file %s\n", caFile.c_str());
        return 2;
    }
    std::unique_ptr<server::EmbeddedServer> embedded;
    TrustFile embeddedCertificate;
    std::string serverUrl = options.server;
    if (serverUrl == "embedded") {
        // With TLS, for the paths the game reaches over https (the ad-played log); the client
        // trusts exactly the server's own certificate.
        try {
            embedded = std::make_unique<server::EmbeddedServer>(server::EmbeddedServer::Options{VX_SERVER_CONTENT_DIR, {}, true, 1});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vantorix: cannot start the embedded server: %s\n", e.what());
            return 1;
        }
        serverUrl = embedded->url();
        if (!writeTrustFile(embeddedCertificate, embedded->tlsCertificatePem())) {
            std::fprintf(stderr, "vantorix: cannot write the embedded server's certificate\n");
            return 1;
        }
        caFile = embeddedCertificate.path.string();
    }

    WorldConfig config;
    config.dataDir = options.dataDir;
    config.assetsDir = VX_ASSETS_DIR;
    config.seed = options.seed;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    if (headless) config.clock = std::make_unique<FixedStepClock>(options.step);
    else config.clock = std::make_unique<RealClock>();
    config.renderer = display->makeRenderer();
    World world(std::move(config));
    addStandardSystems(world, {display->textEngine(), !headless});
    VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world);
    hosts.androidAdServer = hosts.androidSslServer = hosts.iosAdServer = hosts.windowsAdServer = serverUrl;
    if (options.offline) world.system<NetSystem>()->client().setOffline(true);
    if (!caFile.empty()) world.system<NetSystem>()->client().setCaFile(caFile);
    // A headless run steps a fixed clock: its transfers end in lock-step with the frames, so the
    // same seed and input give the same run.
    if (headless) world.system<NetSystem>()->client().setLockstep(kHeadlessTransferWait);
    sdk::MobileAds::of(world).settings.closeOrder = options.adCloseOrder;
    // A headless run records the addresses it would open instead of starting a browser.
    if (headless) world.platform().urlOpener = [](const std::string&) { return true; };
    world.setBuildList(scenes::makeBuildList({options.autopilot}));

    std::optional<int> scene = resolveScene(world, options.scene);
    if (!scene) {
        std::fprintf(stderr, "vantorix: unknown scene '%s' (scenes: %s)\n", options.scene.c_str(), sceneNames(world).c_str());
        return 2;
    }
    world.loadScene(*scene);

    std::FILE* recordFile = nullptr;
    if (!options.recordFile.empty()) {
        recordFile = std::fopen(options.recordFile.c_str(), "w");
        if (!recordFile) {
            std::fprintf(stderr, "vantorix: cannot write %s\n", options.recordFile.c_str());
            return 2;
        }
        std::fprintf(recordFile, "# recorded input, screen %dx%d\n", options.width, options.height);
    }
    InputRecorder recorder(recordFile);
    if (!options.screenshotDir.empty()) std::filesystem::create_directories(options.screenshotDir);

    world.beforeInput = [&](World& w) {
        if (script) script->feed(w.input(), w.time().realtimeAsDouble(), w.platform().screenHeight);
    };
    display->attach(world);

    FrameStats stats;
    auto wallStart = std::chrono::steady_clock::now();
    double nextShot = options.screenshotEvery;
    int shotIndex = 0;
    for (;;) {
        auto frameStart = std::chrono::steady_clock::now();
        if (!display->pumpEvents(world)) break;
        world.frame();
        display->present();
        if (recordFile) recorder.record(world.input(), world.time().realtimeAsDouble(), world.platform().screenHeight);
        stats.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
        double now = world.time().realtimeAsDouble();
        if (options.screenshotEvery > 0 && now + 1e-9 >= nextShot) {
            char name[64];
            std::snprintf(name, sizeof name, "shot-%04d.png", shotIndex++);
            writePng(world.renderer(), (std::filesystem::path(options.screenshotDir) / name).string());
            nextShot += options.screenshotEvery;
        }
        if (world.platform().quitRequested()) break;
        if (seconds > 0 && now + 1e-9 >= seconds) break;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (recordFile) std::fclose(recordFile);

    int code = 0;
    if (!options.screenshotFile.empty() && !writePng(world.renderer(), options.screenshotFile)) {
        std::fprintf(stderr, "vantorix: cannot write screenshot %s (no renderer?)\n", options.screenshotFile.c_str());
        code = 1;
    }
    if (!options.summaryFile.empty()) {
        std::string error;
        nlohmann::json extra = nlohmann::json::object();
        std::vector<SummaryReporter*> reporters;
        world.systemsOfType<SummaryReporter>(reporters);
        world.findObjectsOfType<SummaryReporter>(reporters);
        for (const SummaryReporter* r : reporters) r->writeSummary(extra[r->summaryKey()]);
        extra["stored"] = storedKeysSummary(world.prefs());
        if (!writeSummary(options.summaryFile, makeSummary(world, stats, wall, extra), error)) {
            std::fprintf(stderr, "vantorix: cannot write summary %s: %s\n", options.summaryFile.c_str(), error.c_str());
            code = 1;
        }
    }
    return code;
}

}  // namespace vx::app
