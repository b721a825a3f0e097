/*
 * Opens a blocking loopback socket and lets a test write raw bytes and read back what arrives.
 * readUntil and readUntilClosed gather input in pending_ and empty it when they hand it over,
 * while closedByServer throws away what it reads. rawExchange chains connect, send and
 * readUntilClosed for tests that need one exchange.
 */
#include "RawConnection.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>

#include <array>

namespace vx::server::test {

namespace asio = boost::asio;

RawConnection::RawConnection(std::uint16_t port) {
    socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    const timeval safety{5, 0};
    setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &safety, sizeof safety);
}

bool RawConnection::send(const std::string& bytes) {
    boost::system::error_code ec;
    asio::write(socket_, asio::buffer(bytes), ec);
    return !ec;
}

// Searches all of pending_ after each read, so text split across two reads is still found. Bytes
// that came in after the text are returned with it, not kept for the next call.
std::string RawConnection::readUntil(const std::string& text) {
    std::array<char, 4096> chunk{};
    while (pending_.find(text) == std::string::npos) {
        boost::system::error_code ec;
        const std::size_t size = socket_.read_some(asio::buffer(chunk), ec);
        if (ec) break;
        pending_.append(chunk.data(), size);
    }
    std::string read;
    read.swap(pending_);
    return read;
}

std::string RawConnection::readUntilClosed() {
    std::array<char, 4096> chunk{};
    for (;;) {
        boost::system::error_code ec;
        const std::size_t size = socket_.read_some(asio::buffer(chunk), ec);
        if (ec == asio::error::eof || ec == asio::error::connection_reset) break;
        // pending_ keeps its bytes on this path, and hasReplyWaiting then still reports them.
        if (ec) return {};  // the safety time-out: still open
        pending_.append(chunk.data(), size);
    }
    std::string read;
    read.swap(pending_);
    // A close without a single byte gets its own text, because "" already stands for a connection
    // that did not close.
    return read.empty() ? std::string("(closed)") : read;
}

bool RawConnection::closedByServer() {
    std::array<char, 4096> chunk{};
    for (;;) {
        boost::system::error_code ec;
        socket_.read_some(asio::buffer(chunk), ec);
        if (ec == asio::error::eof || ec == asio::error::connection_reset) return true;
        if (ec) return false;
    }
}

bool RawConnection::hasReplyWaiting() {
    return socket_.available() > 0 || !pending_.empty();
}

void RawConnection::close() {
    boost::system::error_code ignored;
    socket_.close(ignored);
}

std::string rawExchange(std::uint16_t port, const std::string& bytes) {
    RawConnection connection(port);
    connection.send(bytes);
    boost::system::error_code ignored;
    return connection.readUntilClosed();
}

}  // namespace vx::server::test
