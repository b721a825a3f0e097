// Soak of the ad player: many show cycles, each with a random request kind and a random mix of
// what goes wrong around it (no fill, slow or failing loads, failing order and log requests,
// junk order replies, the network going away or coming back mid-cycle, both close/resume
// orders, an SDK whose "closed" is late, doubled or missing, or whose advertisement never comes
// on screen, rotations). The world runs on a fixed step with its transfers in lock-step, so a
// cycle costs frames, not wall-clock seconds.
//
//     ad_soak [cycles=10000] [seed=1]
//
// Prints the cycles that never ended (no answer within 120 s of game time) and the requests
// answered more than once; both must be 0. Exit code 1 when they are not.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <variant>

#include <unistd.h>

#include "ads/player/AdPlayer.h"
#include "ads/player/VideoAdsObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/NetSystem.h"
#include "engine/gfx/Texture.h"
#include "engine/sdk/MobileAds.h"
#include "engine/systems/StandardSystems.h"
#include "engine/time/Time.h"
#include "server/EmbeddedServer.h"
#include "shell/GlobalVariables.h"
#include "web/ServerHosts.h"

namespace {

using namespace vx;
namespace fs = std::filesystem;

constexpr double kStep = 1.0 / 60.0;
// At 60 steps a second this is 7200 frames.
constexpr double kCycleLimit = 120;  // s of game time after which a cycle counts as never ended
constexpr const char* kInterstitialUnit = "vxads-unit/interstitial/default";
constexpr const char* kRewardedUnit = "soak/rewarded";

// Stands for the game object that asks for an advertisement. It counts the answers instead of
// noting that one came, so that a second answer to the same request shows up.
class Counter : public Component {
public:
    Counter() {
        answer("VorlaneVideoAdFinished", [this](const MessageArg& arg) {
            ++answers;
            // get_if gives null when the message carries something other than a bool; such an
            // answer is counted, but as false.
            const bool* value = std::get_if<bool>(&arg);
            last = value && *value;
        });
    }
    int answers = 0;
    bool last = false;
};

// Writes beside the target and then renames, so that a reader finds either the old file or the
// complete new one. The temporary stream is closed at the end of its statement, which puts the
// bytes in the file before the rename.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    const fs::path temp = file.string() + ".tmp";
    std::ofstream(temp, std::ios::binary) << bytes;
    fs::rename(temp, file);
}

std::string png(Color color, int width, int height) {
    Texture t(width, height);
    t.fill(color);
    std::vector<uint8_t> bytes;
    t.encodePng(bytes);
    return {bytes.begin(), bytes.end()};
}

nlohmann::json unit(double fill, int delayMs, double seconds) {
    return {{"fill_rate", fill},           {"delay_ms", delayMs}, {"picture", "adnetwork/a.png"},
            {"picture_landscape", "adnetwork/a_l.png"}, {"seconds", seconds}, {"title", "Soak"},
            {"click", "market://details?id=com.soak"}, {"failure", "No fill"}};
}

// The content of one cycle: the ad network's units and the faults drawn for it.
nlohmann::json contentFor(std::mt19937& rng, std::map<std::string, int>& faultCounts) {
    std::uniform_real_distribution<double> chance(0, 1);
    // One cycle in ten has no fill. The same fill and delay go to all three ad network units
    // below, so in such a cycle none of them has an advertisement to give.
    const double fill = chance(rng) < 0.1 ? 0 : 0.8;
    const int delay = chance(rng) < 0.2 ? 150 : 10;
    nlohmann::json faults = nlohmann::json::object();
    // Faults are keyed by path, so the last one drawn for a path is the one that stays in the
    // content, while faultCounts counts each draw. A cycle that draws both a junk and a slow order
    // keeps the slow one.
    auto fault = [&](const char* name, const char* path, nlohmann::json f) {
        faults[path] = std::move(f);
        ++faultCounts[name];
    };
    if (fill == 0) ++faultCounts["no fill"];
    if (delay > 10) ++faultCounts["slow loads"];
    if (chance(rng) < 0.05) fault("load status 500", "/adnetwork/load", {{"status", 500}});
    if (chance(rng) < 0.1) fault("order status 500", "/android/ad/videoad/videoad_quorvel_android.pl", {{"status", 500}});
    if (chance(rng) < 0.1) fault("junk order", "/android/ad/videoad/videoad_quorvel_android.pl", {{"reply", ",x:,\t,:9,admobinterstitial:zz, adxinterstitial"}});
    if (chance(rng) < 0.1) fault("log status 500", "/android/ad/videoad/adnw_quorvel.pl", {{"status", 500}});
    if (chance(rng) < 0.1) fault("slow order", "/android/ad/videoad/videoad_quorvel_android.pl", {{"delay_ms", 150}});
    return {{"videoad",
             {{"startup_order", {"admobinterstitial", "adxinterstitial", "vorlaneinterstitial", "admobincentive"}},
              {"order", {"admobinterstitial", "adxinterstitial", "vorlaneinterstitial"}},
              {"incentive_order", {"admobincentive", "admobinterstitial", "adxinterstitial", "vorlaneinterstitial"}},
              {"played_gap_seconds", 0}}},
            {"interstitial",
             {{"pages", {{{"name", "com.soak.page"}, {"portrait", "interstitial/p.jpg"}, {"landscape", "interstitial/l.jpg"}}}}}},
            {"redirects", {{"com.soak.page", "market://details?id=com.soak.page"}}},
            {"adnetwork",
             {{"units",
               {{kInterstitialUnit, unit(fill, delay, 0.2)},
                {"vxads-unit/adx/first-world", unit(fill, delay, 0.2)},
                {kRewardedUnit, unit(fill, delay, 0.3)}}}}},
            {"faults", faults}};
}

}  // namespace

int main(int argc, char** argv) {
    const long cycles = argc > 1 ? std::atol(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    // Content, quirks and timings all draw from this one generator, so a seed repeats the same
    // sequence of draws. An added or removed draw shifts all that follow it and makes old seeds
    // stand for different runs.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> chance(0, 1);

    // The process id keeps soaks that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("vx-ad-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::map<std::string, int> faultCounts;
    writeFile(dir / "content" / "pictures" / "adnetwork" / "a.png", png({0.9f, 0.3f, 0.2f, 1}, 16, 24));
    writeFile(dir / "content" / "pictures" / "adnetwork" / "a_l.png", png({0.2f, 0.3f, 0.9f, 1}, 24, 16));
    writeFile(dir / "content" / "pictures" / "interstitial" / "p.jpg", png({0.2f, 0.8f, 0.3f, 1}, 54, 96));
    writeFile(dir / "content" / "pictures" / "interstitial" / "l.jpg", png({0.8f, 0.8f, 0.3f, 1}, 96, 54));
    writeFile(dir / "content" / "apps" / "default.json", contentFor(rng, faultCounts).dump());
    // The content just written only gives the server something to start with and belongs to no
    // cycle, so its faults are not counted.
    faultCounts.clear();

    // Declared outside the block so that it outlives the world and the server. These are destroyed
    // at the block's end, the world first, before their directory is removed.
    int result = 0;
    {
        server::EmbeddedServer server({dir / "content", dir / "events.db", true, 1});
        // The client is given this certificate as its CA file below, so that it accepts the
        // embedded server's TLS connection.
        writeFile(dir / "server.pem", server.tlsCertificatePem());

        WorldConfig config;
        config.dataDir = dir / "data";
        config.seed = seed;
        config.echoLog = false;
        config.clock = std::make_unique<FixedStepClock>(kStep);
        World world(std::move(config));
        addStandardSystems(world);
        // The network system must have been added by addStandardSystems() before it can be looked
        // up here.
        HttpClient& client = world.system<NetSystem>()->client();
        client.setCaFile((dir / "server.pem").string());
        client.setLockstep(2);
        VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world);
        hosts.androidAdServer = hosts.androidSslServer = hosts.iosAdServer = hosts.windowsAdServer = server.url();
        // Reports each link as opened without opening anything.
        world.platform().urlOpener = [](const std::string&) { return true; };
        sdk::MobileAds& sdk = sdk::MobileAds::of(world);

        world.build([&] {
            auto& global = world.createObject(std::string(GlobalVariables::kObjectName)).addComponent<GlobalVariables>();
            global.global_app_name = "soak";
            global.global_app_query = "app_ver=1.0&app_name=soak&app_id=com.soak";
            global.global_app_build_id = "com.soak";
        });
        VideoAdsSettings settings;
        settings.adOrder = {"admobinterstitial", "adxinterstitial", "vorlaneinterstitial"};
        // Must match the key in contentFor(), or the rewarded slot would ask for a unit that the
        // content does not define.
        settings.adMobIncentivePublisherId = kRewardedUnit;
        settings.AdmobIncentiveActive = true;
        settings.noConnectionSeconds = 1;
        settings.autopilot = true;
        AdPlayer& player = *buildVideoAds(world, settings).getComponent<AdPlayer>();
        // Far below kCycleLimit, so that a stalled show can be ended by the watchdog long before
        // the cycle counts as never ended.
        player.watchdogSeconds = 3;
        // Two seconds of game time for the start-up work before the first request; gameStart is
        // taken after them, so they are not in the printed game time.
        world.runFrames(120);

        const char* messages[] = {"VorlaneShowVideoAd", "VorlaneShowVideoAdInstant", "VorlaneShowVideoAdIncentive"};
        long neverEnded = 0, doubleAnswers = 0, seen = 0, offlineCycles = 0, rotations = 0;
        const auto wallStart = std::chrono::steady_clock::now();
        const double gameStart = world.time().timeAsDouble();
        for (long cycle = 0; cycle < cycles; ++cycle) {
            writeFile(dir / "content" / "apps" / "default.json", contentFor(rng, faultCounts).dump());
            sdk.settings.closeOrder = chance(rng) < 0.5 ? sdk::AdCloseOrder::ClosedFirst : sdk::AdCloseOrder::ResumeFirst;
            // Clears the quirks of the previous cycle before new ones are drawn.
            sdk.settings.quirks = {};
            // Gives 1 to 6 frames: a draw of 0.5 makes 1 + 3 = 4.
            sdk.settings.quirks.closedDelayFrames = 1 + static_cast<int>(chance(rng) * 6);
            sdk.settings.quirks.noClosedEvent = chance(rng) < 0.05;
            sdk.settings.quirks.closedTwice = chance(rng) < 0.05;
            sdk.settings.quirks.rewardAfterClosed = chance(rng) < 0.3;
            sdk.settings.quirks.stallOnShow = chance(rng) < 0.05;
            const bool offline = chance(rng) < 0.1;
            offlineCycles += offline;
            client.setOffline(offline);
            // -1 means no flip; otherwise the moment lies within the first 3 s after the request.
            // The loop tests for >= 0 because a draw of 0 is a valid moment.
            const double flipAt = chance(rng) < 0.1 ? chance(rng) * 3 : -1;  // the network flips mid-cycle
            const double rotateAt = chance(rng) < 0.05 ? chance(rng) * 3 : -1;

            Counter* counter = nullptr;
            // Each cycle gets a new requester, so its count starts at 0 and holds only answers
            // sent to that object.
            world.build([&] { counter = &world.createObject("requester").addComponent<Counter>(); });
            // A draw of 0.5 gives index 1, the instant request. The remainder keeps the index in
            // range should rounding ever make the draw 1.
            const char* message = messages[static_cast<size_t>(chance(rng) * 3) % 3];
            // The message carries a reference to the requester, which tells the player where to
            // send its answer.
            world.find("VorlaneVideoAds")->sendMessage(message, MessageArg{ref(counter->object())});
            const double asked = world.time().timeAsDouble();
            bool flipped = false, rotated = false;
            // The loop ends with the first answer, so a flip or rotation drawn for a later moment
            // does not happen: with an answer after 1 s, a flip set for 2.5 s is dropped.
            while (counter->answers == 0 && world.time().timeAsDouble() < asked + kCycleLimit) {
                const double t = world.time().timeAsDouble() - asked;
                if (flipAt >= 0 && !flipped && t >= flipAt) {
                    // Goes to the opposite of the state the cycle began with, so an offline cycle
                    // comes back online. The next cycle sets its own state again.
                    client.setOffline(!offline);
                    flipped = true;
                }
                if (rotateAt >= 0 && !rotated && t >= rotateAt) {
                    // The swap is not undone at the end of the cycle; the screen keeps this
                    // orientation until the next rotation.
                    std::swap(world.platform().screenWidth, world.platform().screenHeight);
                    rotated = true;
                    ++rotations;
                }
                world.frame();
            }
            // Late, repeated SDK callbacks would answer again within this time; the game then
            // plays a while before it asks again, as between two runs.
            world.runFrames(30);
            // A rotation between two requests reloads every slot, also those that a run of
            // failed loads has silenced for good otherwise.
            if (chance(rng) < 0.2) {
                std::swap(world.platform().screenWidth, world.platform().screenHeight);
                ++rotations;
            }
            // Up to 149 frames, about 2.5 s. The requester still exists during them, so an answer
            // repeated this late is counted too.
            world.runFrames(static_cast<int>(chance(rng) * 150));
            // The comparisons add 0 or 1. They are made only after the extra frames and before the
            // requester is destroyed, as the counter goes with it.
            neverEnded += counter->answers == 0;
            doubleAnswers += counter->answers > 1;
            // Counts the cycles with exactly one answer whose value was true.
            seen += counter->answers == 1 && counter->last;
            world.destroy(&counter->object());
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("cycles %ld, seed %u\n", cycles, seed);
        std::printf("never ended %ld, answered twice %ld\n", neverEnded, doubleAnswers);
        std::printf("answered true %ld, offline cycles %ld, rotations %ld, warnings logged %llu (the watchdog's among them)\n", seen,
                    offlineCycles, rotations, static_cast<unsigned long long>(world.log().count(LogLevel::Warning)));
        std::printf("faults:");
        for (const auto& [name, count] : faultCounts) std::printf(" %s %d;", name.c_str(), count);
        std::printf("\ngame time %.0f s, wall %.1f s (%.2f ms per cycle)\n", world.time().timeAsDouble() - gameStart, wall,
                    1000 * wall / static_cast<double>(cycles));
        std::map<std::string, int> slots;
        // Groups the player's own records by slot, with a readable name for those that have none.
        for (const AdPlayer::AdRecord& r : player.records()) ++slots[r.slot.empty() ? "(none)" : r.slot];
        std::printf("slots:");
        for (const auto& [name, count] : slots) std::printf(" %s %d;", name.c_str(), count);
        std::printf("\n");
        result = neverEnded == 0 && doubleAnswers == 0 ? 0 : 1;
    }
    // With an error code remove_all reports a failure instead of throwing, so a directory that
    // cannot be removed does not change the exit code.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return result;
}
