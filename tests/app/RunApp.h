/*
 * Starts the app as a child process, blocks until it ends, and hands back its exit code with what
 * it printed to stderr, which passes through a file in the caller's directory.
 */
#pragma once
// Runs the vantorix binary as a user would, with stderr kept, and reads the JSON it writes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace vx::test {

struct RunResult {
    int code = -1;
    std::string err;
};

inline std::string appPath() { return std::string(VX_BUILD_DIR) + "/app/vantorix"; }

// The file name is fixed and its contents are truncated on each run, so runs that overlap need
// separate directories.
inline RunResult runApp(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::string errFile = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {appPath()};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers reach into the strings of `all`, which must stay unchanged until the spawn;
    // the null ends the list.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal gives -1, the same as one that never started.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

}  // namespace vx::test
