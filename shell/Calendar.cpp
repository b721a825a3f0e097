/*
 * Keeps the year in the world's run state, where zero makes currentYear read the clock.
 */
#include "shell/Calendar.h"

#include <ctime>

#include "shell/RunState.h"

namespace vx {

int currentYear(World& world) {
    Calendar& calendar = runState<Calendar>(world);
    if (calendar.year == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        calendar.year = local.tm_year + 1900;
    }
    return calendar.year;
}

// Setting 0 makes the next currentYear read the clock again.
void setCurrentYear(World& world, int year) { runState<Calendar>(world).year = year; }

}  // namespace vx
