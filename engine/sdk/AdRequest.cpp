/*
 * Collects the options of an ad request through chained builder calls and looks extras up by key;
 * build() hands out a copy, so the builder can go on being used.
 */
#include "engine/sdk/AdRequest.h"

#include <algorithm>

namespace vx::sdk {

std::optional<std::string> AdRequest::extra(std::string_view key) const {
    for (const auto& [name, value] : extras)
        if (name == key) return value;
    return std::nullopt;
}

AdRequestBuilder& AdRequestBuilder::addExtra(std::string key, std::string value) {
    auto& extras = request_.extras;
    // A linear search keeps the extras in insertion order with one entry per key: adding a=1, b=2,
    // a=3 leaves a=3, b=2.
    auto same = std::find_if(extras.begin(), extras.end(), [&](const auto& e) { return e.first == key; });
    if (same != extras.end()) same->second = std::move(value);
    else extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected = childDirected;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
}

}  // namespace vx::sdk
