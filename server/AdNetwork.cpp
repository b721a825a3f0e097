/*
 * Answers an ad load with JSON built from the content's "adnetwork" section. adNetworkReply finds
 * the unit's settings, reads the load number and lets adLoadFills choose between the filled and
 * unfilled body; jsonReply adds the unit's delay to either. No count is kept between requests: the
 * load number comes from the client.
 */
#include "server/AdNetwork.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vx::server {
namespace {

using nlohmann::json;

// Pictures are files of the content's pictures folder, served below any platform root.
constexpr std::string_view kPictureRoot = "/android/ad/";

// An entry under "units" that is not an object counts as unlisted and gets "default_unit". The
// result points into `content` and must not outlive it.
const json* unitSettings(const AppContent& content, const std::string& unit) {
    const json& network = content.section("adnetwork");
    if (const auto units = network.find("units"); units != network.end() && units->is_object()) {
        if (const auto found = units->find(unit); found != units->end() && found->is_object()) return &*found;
    }
    const auto fallback = network.find("default_unit");
    return fallback != network.end() && fallback->is_object() ? &*fallback : nullptr;
}

std::string textOf(const json& settings, const char* name, std::string_view fallback = {}) {
    const auto found = settings.find(name);
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

double numberOf(const json& settings, const char* name, double fallback) {
    const auto found = settings.find(name);
    return found != settings.end() && found->is_number() ? found->get<double>() : fallback;
}

// The whole text must be a number from 1 up: "3x", "0", an empty text or one too large for 64 bits
// counts as 1.
std::int64_t loadNumber(const FormFields& fields) {
    const std::string text = fieldValue(fields, "load").value_or("1");
    std::int64_t n = 1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc{} && end == text.data() + text.size() && n >= 1 ? n : 1;
}

Reply jsonReply(const json& body, const json* settings) {
    Reply reply;
    reply.contentType = "application/json";
    reply.body = body.dump();
    if (settings) reply.delay = std::chrono::milliseconds(static_cast<std::int64_t>(numberOf(*settings, "delay_ms", 0)));
    return reply;
}

}  // namespace

// A load is filled when it raises the rounded-up count: at rate 0.5 the counts for loads 1 to 4
// are 1, 1, 2, 2, so 1 and 3 are filled. The negated test also turns away NaN.
bool adLoadFills(double fillRate, std::int64_t load) {
    if (!(fillRate > 0) || load < 1) return false;
    const double rate = std::min(fillRate, 1.0);
    // The subtraction keeps a product that rounding left just above a whole number from being
    // raised to the next.
    const auto filledUpTo = [rate](std::int64_t n) { return std::ceil(static_cast<double>(n) * rate - 1e-9); };
    return filledUpTo(load) > filledUpTo(load - 1);
}

std::optional<Reply> adNetworkReply(std::string_view path, const FormFields& fields, const AppContent& content,
                                    std::string_view baseUrl) {
    if (path != kAdNetworkLoadPath) return std::nullopt;
    const std::string unit = fieldValue(fields, "ad_unit").value_or("");
    const json* settings = unit.empty() ? nullptr : unitSettings(content, unit);
    if (!settings) return jsonReply({{"fill", false}, {"error", "Invalid ad unit"}}, nullptr);

    const std::int64_t load = loadNumber(fields);
    if (!adLoadFills(numberOf(*settings, "fill_rate", 1), load))
        return jsonReply({{"fill", false}, {"error", textOf(*settings, "failure", "No fill")}}, settings);

    const bool landscape = fieldValue(fields, "orientation") == "landscape";
    std::string picture = textOf(*settings, landscape ? "picture_landscape" : "picture");
    // Without a landscape picture the portrait one is used; with neither, the address stays empty
    // instead of naming the bare folder.
    if (picture.empty()) picture = textOf(*settings, "picture");
    const json body = {{"fill", true},
                       {"ad_id", unit + "#" + std::to_string(load)},
                       {"picture", picture.empty() ? "" : std::string(baseUrl) + std::string(kPictureRoot) + picture},
                       {"seconds", numberOf(*settings, "seconds", 5)},
                       {"title", textOf(*settings, "title", "Advertisement")},
                       {"click", textOf(*settings, "click")}};
    return jsonReply(body, settings);
}

}  // namespace vx::server
