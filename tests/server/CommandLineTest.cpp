// The vorlane-server process: exit codes, the port line, serving, and stopping on SIGTERM.
#include "HttpClient.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstdio>
#include <regex>

extern char** environ;

namespace vx::server::test {
namespace {

struct Process {
    pid_t pid = -1;
    int out = -1;  // read end of the child's stdout
};

Process spawnServer(std::vector<std::string> args) {
    args.insert(args.begin(), VX_SERVER_BINARY);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    Process process;
    EXPECT_EQ(posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    process.out = pipeEnds[0];
    return process;
}

int exitCode(const Process& process) {
    int status = 0;
    waitpid(process.pid, &status, 0);
    close(process.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

TEST(CommandLineTest, BadFlagsExitWithCode2) {
    EXPECT_EQ(exitCode(spawnServer({"--listen", "127.0.0.1:0"})), 2);
    EXPECT_EQ(exitCode(spawnServer({"--nonsense"})), 2);
    EXPECT_EQ(exitCode(spawnServer({"--help"})), 0);
}

TEST(CommandLineTest, PortZeroPrintsTheChosenPortAndServesUntilTerminated) {
    vx::test::TempDir dir;
    Process server = spawnServer(
        {"--content", dir.path().string(), "--listen", "127.0.0.1:0", "--db", (dir.path() / "events.sqlite").string()});
    const std::string line = readLine(server.out);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(listening on 127\.0\.0\.1:(\d+))"))) << line;
    HttpClient client;
    EXPECT_EQ(client.get("http://127.0.0.1:" + match[1].str() + "/health").body, "OK");
    kill(server.pid, SIGTERM);
    EXPECT_EQ(exitCode(server), 0);
}

}  // namespace
}  // namespace vx::server::test
