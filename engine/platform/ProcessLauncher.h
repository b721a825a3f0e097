#pragma once
// Starts helper programs with an argument vector, never through a shell, so that no
// character of an argument is interpreted. Children are reaped without blocking the frame.
#include <sys/types.h>

#include <string>
#include <vector>

namespace vx {

class ProcessLauncher {
public:
    ProcessLauncher() = default;
    ~ProcessLauncher();
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    // Starts argv[0] (looked up in PATH) with the arguments; false when it cannot start.
    bool spawn(const std::vector<std::string>& argv);
    // Collects the children that have ended.
    void reap();
    // Waits for every child still running (tests, shutdown).
    void waitAll();
    size_t running() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

}  // namespace vx
