// The content store alone, without the network: the time of one request's look-ups (the app's
// content, then its "faults" section, as the router does) for one app, for --apps apps in
// turn, and for random ids without a file; min/median/max of each over the rounds and of what
// the many apps and the unknown ids add to the one app's time (set that beside a request's
// whole time in the server, tens of microseconds). Between two look-ups the loop writes over
// --evict-kb of other memory, untimed, as the rest of a request does in the server, so the
// store's memory is as cold as it is there. The files are looked at again every --recheck-ms
// as in the server: a round of the default calls takes about a second, so at the server's
// default (1000) each of many apps is looked at again about once a round, as at full load in
// the server; a long --recheck-ms leaves the file system out and times the walk through memory.
//
// usage: bench_content_store [--apps N] [--rounds R] [--calls C] [--evict-kb K] [--recheck-ms MS]
#include "server/ContentStore.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vx::server::ContentStore;

struct Options {
    int apps = 10'000;
    int rounds = 9;
    int calls = 30'000;
    int evictKb = 2048;
    int recheckMs = 1000;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--apps") options.apps = value;
        else if (flag == "--rounds") options.rounds = value;
        else if (flag == "--calls") options.calls = value;
        else if (flag == "--evict-kb") options.evictKb = value;
        else if (flag == "--recheck-ms") options.recheckMs = value;
    }
    return options;
}

// A default like the demo's (several sections) and one small file per app, as content_cache.sh.
void writeContent(const std::filesystem::path& apps, int count) {
    std::filesystem::create_directories(apps);
    std::ofstream(apps / "default.json") << R"({
  "videoad": {"startup_order": ["admobinterstitial", "adxinterstitial", "vorlaneinterstitial"],
              "order": ["gap:5", "admobinterstitial"], "incentive_order": ["admobincentive"],
              "played_gap_seconds": 8},
  "houseads": {"banners": ["houseads/a.png", "houseads/b.png"]},
  "interstitial": {"pages": [{"name": "a", "portrait": "a.jpg", "landscape": "a_landscape.jpg"}]},
  "pread": {"portrait": ["p.jpg"], "landscape": ["l.jpg"]},
  "appspot": {"reload_seconds": 300, "apps": ["a", "b"]},
  "redirects": {"a": "market://details?id=a"}, "more_apps": "market://search?q=pub", "log_reply": "OK"})";
    for (int n = 0; n < count; ++n) {
        std::ofstream(apps / ("com.bench.app" + std::to_string(n) + ".json"))
            << R"({"videoad": {"order": ["bench)" << n << R"(", "admobinterstitial"], "played_gap_seconds": )"
            << n % 90 << "}}";
    }
}

// Nanoseconds per look-up over `calls` look-ups of `ids` in turn, each after writing over `evict`.
double timeLookups(ContentStore& store, const std::vector<std::string>& ids, int calls, std::vector<char>& evict) {
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    for (int call = 0; call < calls; ++call) {
        for (std::size_t at = 0; at < evict.size(); at += 64) ++evict[at];
        const std::string& id = ids[static_cast<std::size_t>(call) % ids.size()];
        const auto start = Clock::now();
        const auto content = store.forApp(id);
        static_cast<void>(content->find("faults"));
        spent += Clock::now() - start;
    }
    return std::chrono::duration<double, std::nano>(spent).count() / calls;
}

std::string spread(std::vector<double> values, const char* format) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    char text[128];
    const std::string f = std::string("min ") + format + "  median " + format + "  max " + format;
    std::snprintf(text, sizeof text, f.c_str(), values.front(), median, values.back());
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (options.apps < 1 || options.rounds < 1 || options.calls < 1 || options.evictKb < 0 || options.recheckMs < 0) {
        std::fprintf(stderr,
                     "usage: bench_content_store [--apps N] [--rounds R] [--calls C] [--evict-kb K] [--recheck-ms MS]\n");
        return 2;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("vx-content-bench." + std::to_string(::getpid()));
    writeContent(folder / "apps", options.apps);

    std::vector<std::string> one{"com.bench.app0"}, rotate, unknown;
    for (int n = 0; n < options.apps; ++n) rotate.push_back("com.bench.app" + std::to_string(n));
    std::mt19937_64 random(1);
    for (int n = 0; n < 100'000; ++n) unknown.push_back("com.unknown." + std::to_string(random() % 1'000'000'000));

    ContentStore store(folder, std::chrono::milliseconds(options.recheckMs));
    std::vector<char> evict(static_cast<std::size_t>(options.evictKb) * 1024);
    timeLookups(store, rotate, options.apps, evict);  // every app parsed once before timing
    std::vector<double> oneNs, rotateNs, unknownNs, rotateExtra, unknownExtra;
    for (int round = 0; round < options.rounds; ++round) {
        oneNs.push_back(timeLookups(store, one, options.calls, evict));
        rotateNs.push_back(timeLookups(store, rotate, options.calls, evict));
        unknownNs.push_back(timeLookups(store, unknown, options.calls, evict));
        rotateExtra.push_back(rotateNs.back() - oneNs.back());
        unknownExtra.push_back(unknownNs.back() - oneNs.back());
        std::printf("round %d: one app %.0f ns | %d apps in turn %.0f ns (+%.0f) | unknown ids %.0f ns (+%.0f)\n", round + 1,
                    oneNs.back(), options.apps, rotateNs.back(), rotateExtra.back(), unknownNs.back(), unknownExtra.back());
    }
    std::printf("   one app ns:        %s\n", spread(oneNs, "%.0f").c_str());
    std::printf("   apps in turn ns:   %s\n", spread(rotateNs, "%.0f").c_str());
    std::printf("   unknown ids ns:    %s\n", spread(unknownNs, "%.0f").c_str());
    std::printf("   apps in turn add:  %s\n", spread(rotateExtra, "%.0f").c_str());
    std::printf("   unknown ids add:   %s\n", spread(unknownExtra, "%.0f").c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
