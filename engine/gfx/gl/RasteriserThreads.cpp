/*
 * Pins each of llvmpipe's rasteriser threads to a core of its own when the process may use only
 * some of the machine's cores. spreadRasteriserThreads() finds the threads by name under /proc,
 * asks rasteriserCores() for a plan and applies it; an empty plan changes nothing. The threads
 * must already exist when it runs.
 */
#include "engine/gfx/gl/RasteriserThreads.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace vx {

namespace {

constexpr std::string_view kThreadPrefix = "llvmpipe-";

struct RasteriserThread {
    pid_t id;
    int number;
};

// The N of a thread named "llvmpipe-N", or -1.
int rasteriserNumber(std::string_view name) {
    if (!name.starts_with(kThreadPrefix)) return -1;
    name.remove_prefix(kThreadPrefix.size());
    int number = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole rest must be a number: "llvmpipe-3" gives 3, while "llvmpipe-3x" and "llvmpipe-"
    // give -1.
    return ec == std::errc{} && end == name.data() + name.size() ? number : -1;
}

std::vector<RasteriserThread> rasteriserThreads() {
    std::vector<RasteriserThread> threads;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        std::ifstream(task.path() / "comm") >> name;
        const int number = rasteriserNumber(name);
        if (number < 0) continue;
        // Each directory under task is named after its thread id, which is what
        // sched_setaffinity() takes.
        const std::string id = task.path().filename().string();
        threads.push_back({static_cast<pid_t>(std::stoi(id)), number});
    }
    return threads;
}

std::vector<int> allowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    // On failure the empty list makes rasteriserCores() return no plan.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &set)) cores.push_back(core);
    return cores;
}

}  // namespace

// Result i is the core for threadNumbers[i]: numbers {2, 0, 1} with allowed cores {4, 5, 6} of 8
// online give {6, 4, 5}.
std::vector<int> rasteriserCores(const std::vector<int>& threadNumbers, const std::vector<int>& allowedCores,
                                 int onlineCores) {
    const size_t count = allowedCores.size();
    if (count == 0 || static_cast<int>(count) >= onlineCores || threadNumbers.size() != count) return {};
    std::vector<int> sorted = threadNumbers;
    std::sort(sorted.begin(), sorted.end());
    // The numbers must be exactly 0 to count - 1, as they index allowedCores below; a gap or
    // duplicate cancels the plan.
    for (size_t i = 0; i < count; ++i)
        if (sorted[i] != static_cast<int>(i)) return {};
    std::vector<int> cores;
    for (int number : threadNumbers) cores.push_back(allowedCores[static_cast<size_t>(number)]);
    return cores;
}

void spreadRasteriserThreads() {
    const std::vector<RasteriserThread> threads = rasteriserThreads();
    if (threads.empty()) return;
    std::vector<int> numbers;
    for (const RasteriserThread& t : threads) numbers.push_back(t.number);
    const std::vector<int> cores =
        rasteriserCores(numbers, allowedCores(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    for (size_t i = 0; i < cores.size(); ++i) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cores[i], &one);
        // A thread that cannot be pinned keeps the kernel's placement: slower, never wrong.
        sched_setaffinity(threads[i].id, sizeof one, &one);
    }
}

}  // namespace vx
