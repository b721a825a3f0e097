/*
 * Converts between clock moments, durations and stored text, all in ticks, and lets a run replace
 * the clock through its own DeviceDateTime state.
 */
#include "menus/DeviceDateTime.h"

#include <charconv>
#include <cmath>
#include <string>

#include "shell/RunState.h"

namespace vx {

namespace {
// Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kEpochSeconds = 62'135'596'800;
}  // namespace

DeviceDateTime& DeviceDateTime::of(World& world) { return runState<DeviceDateTime>(world); }

int64_t localTicks(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    // tm_gmtoff is the zone's offset in seconds, daylight saving included. Moment 0 at UTC+1 gives
    // 62,135,600,400 seconds, times ten million.
    return (static_cast<int64_t>(moment) + local.tm_gmtoff + kEpochSeconds) * kTicksPerSecond;
}

int64_t localTicksNow(World& world) {
    const DeviceDateTime& clock = DeviceDateTime::of(world);
    return clock.now ? clock.now() : localTicks(std::time(nullptr));
}

// 1.5 minutes are 90 seconds, or 900,000,000 ticks.
int64_t ticksFromMinutes(double minutes) { return static_cast<int64_t>(std::llround(minutes * 60 * kTicksPerSecond)); }
int64_t ticksFromDays(double days) { return ticksFromMinutes(days * 24 * 60); }

std::optional<int64_t> parseTicks(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over, as in "12x", and values too large for 64 bits are refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace vx
