#pragma once
// Drives a client the way the app's frames do, until a condition holds.
#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"

namespace vx::test {

// Polls about once a millisecond; false if the condition is still unmet after a generous bound,
// so that a broken client fails the test instead of hanging it.
template <class Condition>
bool pollUntil(HttpClient& client, Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline bool pollUntilDone(HttpClient& client, const Download& download) {
    return pollUntil(client, [&] { return download.isDone(); });
}

}  // namespace vx::test
