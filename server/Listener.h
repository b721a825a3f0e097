#pragma once
// Accepts connections on one address and hands each to the next event loop in turn. Past the
// connection limit a connection is refused with a 503; when accepting fails (the open-file
// limit, say) it pauses for the back-off instead of spinning.
#include "server/EventLoop.h"
#include "server/Session.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx::server {

class Listener : public std::enable_shared_from_this<Listener> {
public:
    // Binds at once on the first loop; throws boost::system::system_error when the address
    // cannot be used. `tls` may be null only for Protocol::plain.
    Listener(std::vector<EventLoop*> loops, const boost::asio::ip::tcp::endpoint& address, SessionServices& services,
             Protocol protocol, boost::asio::ssl::context* tls, std::atomic<std::size_t>& openConnections);

    void start();
    void stop();
    std::uint16_t port() const { return port_; }

private:
    void accept();
    void onAccepted(const boost::system::error_code& ec, boost::asio::ip::tcp::socket socket);
    void refuse(boost::asio::ip::tcp::socket& socket);

    std::vector<EventLoop*> loops_;
    boost::asio::ip::tcp::acceptor acceptor_;
    SessionServices& services_;
    Protocol protocol_;
    boost::asio::ssl::context* tls_;
    std::atomic<std::size_t>& open_;
    std::size_t nextLoop_ = 0;
    bool backingOff_ = false;
    std::uint16_t port_ = 0;
    std::string localAddress_;
};

}  // namespace vx::server
