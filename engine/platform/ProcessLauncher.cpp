/*
 * Starts child processes and holds their pids until they are collected; each spawn first sweeps
 * out those that have ended. Destruction sweeps once more without waiting, so call waitAll first
 * when children must finish.
 */
#include "engine/platform/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace vx {

ProcessLauncher::~ProcessLauncher() { reap(); }

bool ProcessLauncher::spawn(const std::vector<std::string>& argv) {
    reap();
    if (argv.empty() || argv.front().empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    children_.push_back(pid);
    return true;
}

void ProcessLauncher::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays listed; ECHILD means nothing is
        // left to collect.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void ProcessLauncher::waitAll() {
    for (pid_t pid : children_) {
        int status = 0;
        // A signal can interrupt the wait; without the retry the child would be dropped
        // uncollected.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace vx
