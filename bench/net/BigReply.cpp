// One retrieval through VLWeb the way the framework makes it, in frames paced at 60 per second
// on the real clock, to see what a big reply costs the app: the process's peak memory, and the
// longest main-thread frame while the request ran (a picture decoded in a frame shows there).
// reply_costs.sh serves the replies and runs this once per case.
//
// Usage: net_big_reply URL text|binary|image [LIMIT_BYTES]
//   LIMIT_BYTES replaces the client's reply limit of every kind, to see what a reply that
//   passes them costs.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSystem.h"
#include "engine/time/Time.h"
#include "web/VLWeb.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void start(VorlaneWeb::VLWeb& web, const std::string& kind, const std::string& url, float timeout) {
    if (kind == "text") web.retrieveText(url, std::nullopt, timeout, timeout);
    else if (kind == "binary") web.retrieveBinary(url, std::nullopt, timeout, timeout);
    else web.retrieveImage(url, std::nullopt, timeout, timeout);
}

std::string outcome(const VorlaneWeb::VLWeb& web) {
    if (web.error) return *web.error;
    if (web.imageResult) return "picture " + std::to_string(web.imageResult->width()) + "x" + std::to_string(web.imageResult->height());
    if (web.bytesResult) return std::to_string(web.bytesResult->size()) + " bytes";
    return std::to_string(web.textResult.size()) + " characters";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc >= 3 ? argv[2] : "";
    if ((argc != 3 && argc != 4) || (kind != "text" && kind != "binary" && kind != "image")) {
        std::fprintf(stderr, "usage: %s URL text|binary|image [LIMIT_BYTES]\n", argv[0]);
        return 2;
    }
    constexpr float kTimeout = 120;
    vx::WorldConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "vx-bench-big-reply";
    config.echoLog = false;
    config.clock = std::make_unique<vx::RealClock>();
    vx::World world(std::move(config));
    vx::HttpClient& client = world.addSystem(std::make_unique<vx::NetSystem>()).client();
    if (argc == 4) {
        const size_t limit = std::strtoull(argv[3], nullptr, 10);
        client.setReplyLimits({.text = limit, .image = limit, .bytes = limit});
    }
    world.frame();
    const double baseline = peakMegabytes();

    VorlaneWeb::VLWeb& web = VorlaneWeb::VLWeb::Instance(world);
    const auto started = Clock::now();
    start(web, kind, argv[1], kTimeout);
    Clock::duration longest{};
    long frames = 0;
    auto next = Clock::now();
    while (!web.status) {
        next += kFrame;
        std::this_thread::sleep_until(next);
        const auto before = Clock::now();
        world.frame();
        longest = std::max(longest, Clock::now() - before);
        ++frames;
        next = std::max(next, Clock::now());
    }
    const std::chrono::duration<double> total = Clock::now() - started;
    std::printf("%s %s: %s; peak %.0f MB (%.0f MB before the request); longest frame %.1f ms of %ld; %.2f s\n",
                kind.c_str(), argv[1], outcome(web).c_str(), peakMegabytes(), baseline,
                std::chrono::duration<double, std::milli>(longest).count(), frames, total.count());
    return 0;
}
