#pragma once
// A plain TCP connection to the server for tests that need bytes the HTTP client would never
// send, or need to see exactly when the server closes. Reads give up after a few real seconds
// so that a server that wrongly keeps a connection open fails the test instead of hanging it.
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <string>

namespace vx::server::test {

class RawConnection {
public:
    explicit RawConnection(std::uint16_t port);

    // False when the server has closed (or reset) the connection.
    bool send(const std::string& bytes);
    // Everything until the server closes; "" if it does not within the safety time-out.
    std::string readUntilClosed();
    // Reads until `text` has arrived (or the connection closed); returns what was read.
    std::string readUntil(const std::string& text);
    // True when the server has closed the connection (EOF or reset), read within the safety time-out.
    bool closedByServer();
    // True when bytes are waiting to be read now, without waiting.
    bool hasReplyWaiting();
    void close();

private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_{io_};
    std::string pending_;
};

// Sends raw bytes on a fresh connection and returns everything the server wrote until it closed.
// The server may answer and stop reading before all bytes are sent, so a failed write is fine.
std::string rawExchange(std::uint16_t port, const std::string& bytes);

}  // namespace vx::server::test
