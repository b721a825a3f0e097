#pragma once
// The device's local date and time as the rating dialogs store it: ticks, that is 100-nanosecond
// intervals since 0001-01-01 00:00:00 local time, written as decimal text. The system clock
// answers unless the app run set its own clock (headless runs and tests do, so that a run
// repeats exactly).
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>

namespace vx {

class World;

inline constexpr int64_t kTicksPerSecond = 10'000'000;

struct DeviceDateTime {
    std::function<int64_t()> now;  // empty: the system clock

    static DeviceDateTime& of(World& world);
};

int64_t localTicksNow(World& world);
// The ticks of a moment of the system clock, in the local time zone.
int64_t localTicks(std::time_t moment);
int64_t ticksFromMinutes(double minutes);
int64_t ticksFromDays(double days);
// A stored tick value; nothing when the text is empty or not a decimal number.
std::optional<int64_t> parseTicks(std::string_view text);

}  // namespace vx
