// Fetches a list of URLs through one HttpClient the way the app does: a loop that calls poll()
// and looks at each download's isDone(), keeping up to CONCURRENCY downloads running. Prints
// the wall time; run.sh sets it beside the curl command line fetching the same list.
//
// Usage: net_bench URL_FILE CONCURRENCY
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace {

std::vector<std::string> readLines(const char* file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

struct Outcome {
    size_t failures = 0;
    size_t bytes = 0;
    size_t polls = 0;
};

Outcome fetchAll(vx::HttpClient& client, const std::vector<std::string>& urls, size_t concurrency) {
    Outcome outcome;
    std::vector<std::shared_ptr<vx::Download>> running;
    size_t next = 0;
    while (next < urls.size() || !running.empty()) {
        while (running.size() < concurrency && next < urls.size()) running.push_back(client.get(urls[next++]));
        client.poll();
        ++outcome.polls;
        std::erase_if(running, [&](const std::shared_ptr<vx::Download>& download) {
            if (!download->isDone()) return false;
            if (!download->error().empty()) ++outcome.failures;
            outcome.bytes += download->bytes().size();
            return true;
        });
    }
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL_FILE CONCURRENCY\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> urls = readLines(argv[1]);
    const long concurrency = std::strtol(argv[2], nullptr, 10);
    if (urls.empty() || concurrency < 1) {
        std::fprintf(stderr, "%s: need a non-empty URL file and a concurrency of at least 1\n", argv[0]);
        return 2;
    }
    vx::HttpClient client;
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = fetchAll(client, urls, static_cast<size_t>(concurrency));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%zu downloads, %ld at a time: %.3f s, %zu bytes, %zu polls, %ld connections, %zu failed\n",
                urls.size(), concurrency, elapsed.count(), outcome.bytes, outcome.polls, client.connectionsOpened(),
                outcome.failures);
    return outcome.failures == 0 ? 0 : 1;
}
