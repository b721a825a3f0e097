#pragma once
// A small loopback HTTP/1.1 responder for the download tests: answers configured replies per
// path (status, body, Location, a delay, or a body that stalls part-way) over plain TCP or TLS
// with a self-signed certificate made at start-up. It runs its own thread on an ephemeral port
// of 127.0.0.1 and records what the client sent; the destructor stops it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::test {

struct Reply {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    std::string location{};  // sent as a Location header when not empty
    std::chrono::milliseconds delay{0};
    // When set, only this many body bytes are sent; the connection is then held until the
    // client goes away, which counts as an abandoned reply.
    std::optional<size_t> stallAfter{};
    // When false the reply has no Content-Length: its end is the connection's close.
    bool declareLength = true;
};

struct ReceivedRequest {
    std::string method;
    std::string target;
    std::string contentType;
    std::string body;
};

// Shared between the test thread and the responder's thread.
struct ResponderState {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Reply> replies;
    std::vector<ReceivedRequest> requests;
    int connectionsAccepted = 0;
    int openConnections = 0;
    int mostOpenConnections = 0;
    int abandonedReplies = 0;
};

class TestResponder {
public:
    enum class Security { Plain, Tls };
    explicit TestResponder(Security security = Security::Plain);
    ~TestResponder();
    TestResponder(const TestResponder&) = delete;
    TestResponder& operator=(const TestResponder&) = delete;

    // Paths without a reply get "404 Not Found".
    void answer(const std::string& path, Reply reply);
    std::string url(std::string_view path) const;
    // The PEM certificate a client must trust to reach a TLS responder.
    std::filesystem::path certificateFile() const { return certificateFile_; }

    std::vector<ReceivedRequest> requests();
    int connectionsAccepted();
    int mostOpenConnections();
    // Waits for the responder's thread to see the given number of abandoned replies; false if
    // it does not within a generous bound (so a broken client fails the test, not hangs it).
    bool waitForAbandonedReplies(int count);

private:
    struct Server;
    Security security_;
    std::filesystem::path directory_;
    std::filesystem::path certificateFile_;
    ResponderState state_;
    std::unique_ptr<Server> server_;
};

}  // namespace vx::test
