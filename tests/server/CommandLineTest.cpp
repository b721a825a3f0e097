// The vorlane-server process: exit codes, the port line, serving, and stopping on SIGTERM.
#include "HttpClient.h"
#include "RawConnection.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace vx::server::test {
namespace {

struct Process {
    pid_t pid = -1;
    int out = -1;  // read end of the child's stdout
};

// The child's stderr goes to `errorFile`.
Process spawnServer(std::vector<std::string> args, const std::string& errorFile = "/dev/null") {
    args.insert(args.begin(), VX_SERVER_BINARY);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

// The port of a server started with "--listen 127.0.0.1:0", from the line it prints first.
std::uint16_t announcedPort(const Process& server) {
    const std::string line = readLine(server.out);
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, std::regex(R"(listening on 127\.0\.0\.1:(\d+))"))) << line;
    return match.empty() ? 0 : static_cast<std::uint16_t>(std::stoi(match[1].str()));
}

// User plus system CPU time of a process so far, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name (which may hold spaces) start after its ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int index = 3; fields >> field && index <= 15; ++index) {
        if (index >= 14) ticks += std::stol(field);
    }
    return ticks;
}

// The open-file limit that leaves a process room for exactly `free` more files. The limit bounds
// descriptor numbers, not their count, and new descriptors take the lowest free numbers.
rlim_t limitLeaving(pid_t pid, rlim_t free) {
    std::set<rlim_t> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        open.insert(std::stoul(entry.path().filename().string()));
    }
    rlim_t limit = 0;
    for (rlim_t unused = 0; unused < free; ++limit) {
        if (!open.contains(limit)) ++unused;
    }
    return limit;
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
    const std::uint16_t port = announcedPort(server);
    HttpClient client;
    EXPECT_EQ(client.get("http://127.0.0.1:" + std::to_string(port) + "/health").body, "OK");
    kill(server.pid, SIGTERM);
    EXPECT_EQ(exitCode(server), 0);
}

// At the open-file limit accepting fails; the server says so, pauses between attempts
// instead of spinning a core, and serves the waiting connections once files are free again.
TEST(CommandLineTest, AtTheOpenFileLimitAcceptPausesAndRecovers) {
    using namespace std::chrono_literals;
    vx::test::TempDir dir;
    const std::string errors = (dir.path() / "stderr.txt").string();
    Process server = spawnServer({"--content", dir.path().string(), "--listen", "127.0.0.1:0", "--db",
                                  (dir.path() / "events.sqlite").string(), "--accept-backoff-ms", "50"},
                                 errors);
    const std::uint16_t port = announcedPort(server);
    ASSERT_NE(port, 0);
    // Room for two more connections.
    rlimit limit{};
    ASSERT_EQ(prlimit(server.pid, RLIMIT_NOFILE, nullptr, &limit), 0);
    limit.rlim_cur = limitLeaving(server.pid, 2);
    ASSERT_EQ(prlimit(server.pid, RLIMIT_NOFILE, &limit, nullptr), 0);

    const std::string health = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> served;
    for (int i = 0; i < 2; ++i) {
        served.push_back(std::make_unique<RawConnection>(port));
        served.back()->send(health);
        EXPECT_TRUE(served.back()->readUntil("OK").starts_with("HTTP/1.1 200"));
    }
    // These wait in the listen queue: accepting them fails for want of a file.
    std::vector<std::unique_ptr<RawConnection>> waiting;
    for (int i = 0; i < 2; ++i) {
        waiting.push_back(std::make_unique<RawConnection>(port));
        waiting.back()->send(health);
    }
    std::this_thread::sleep_for(200ms);
    const long before = cpuTicks(server.pid);
    std::this_thread::sleep_for(1s);
    // A spinning accept loop burns the whole second; pausing between attempts costs next to nothing.
    EXPECT_LT(cpuTicks(server.pid) - before, sysconf(_SC_CLK_TCK) / 4);
    EXPECT_FALSE(waiting.front()->hasReplyWaiting());

    served.clear();
    for (auto& connection : waiting) EXPECT_TRUE(connection->readUntil("OK").starts_with("HTTP/1.1 200"));
    kill(server.pid, SIGTERM);
    EXPECT_EQ(exitCode(server), 0);
    const std::string log = vx::test::readFile(errors);
    // Said once each time accepting starts to fail, not at every attempt.
    int said = 0;
    for (std::size_t at = log.find("cannot accept a connection"); at != std::string::npos;
         at = log.find("cannot accept a connection", at + 1)) {
        ++said;
    }
    EXPECT_GE(said, 1) << log;
    EXPECT_LE(said, 3) << log;
}

}  // namespace
}  // namespace vx::server::test
