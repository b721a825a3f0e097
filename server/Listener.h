#pragma once
// Accepts connections on one address and starts a session for each (plain or TLS).
#include "server/Router.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace vx::server {

class Listener : public std::enable_shared_from_this<Listener> {
public:
    enum class Mode { plain, tls, plainOrTls };

    // Binds at once; throws boost::system::system_error when the address cannot be used.
    // `tls` may be null only in mode plain.
    Listener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& address, Router& router, Mode mode,
             boost::asio::ssl::context* tls);

    void start();
    void stop();
    std::uint16_t port() const { return port_; }

private:
    void accept();
    void startSession(boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    Router& router_;
    Mode mode_;
    boost::asio::ssl::context* tls_;
    std::uint16_t port_ = 0;
    std::string localAddress_;
};

}  // namespace vx::server
