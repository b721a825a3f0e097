#include "server/Listener.h"

#include "server/Session.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

namespace vx::server {

namespace asio = boost::asio;
using asio::ip::tcp;

Listener::Listener(asio::io_context& io, const tcp::endpoint& address, Router& router, Mode mode,
                   asio::ssl::context* tls)
    : io_(io), acceptor_(asio::make_strand(io)), router_(router), mode_(mode), tls_(tls) {
    acceptor_.open(address.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(address);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    const tcp::endpoint bound = acceptor_.local_endpoint();
    port_ = bound.port();
    const std::string host =
        bound.address().is_v6() ? "[" + bound.address().to_string() + "]" : bound.address().to_string();
    localAddress_ = host + ":" + std::to_string(port_);
}

void Listener::start() {
    accept();
}

void Listener::stop() {
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->acceptor_.close(ignored);
    });
}

void Listener::startSession(tcp::socket socket) {
    switch (mode_) {
        case Mode::plain: return startPlainSession(std::move(socket), router_, RequestContext{false, localAddress_});
        case Mode::tls: return startTlsSession(std::move(socket), *tls_, router_, RequestContext{true, localAddress_});
        case Mode::plainOrTls:
            return startDetectingSession(std::move(socket), *tls_, router_, RequestContext{false, localAddress_});
    }
}

void Listener::accept() {
    acceptor_.async_accept(asio::make_strand(io_),
                           [self = shared_from_this()](boost::system::error_code ec, tcp::socket socket) {
                               if (ec == asio::error::operation_aborted || !self->acceptor_.is_open()) return;
                               if (!ec) {
                                   boost::system::error_code ignored;
                                   // Replies are small and written at once: do not let Nagle hold them back.
                                   socket.set_option(tcp::no_delay(true), ignored);
                                   self->startSession(std::move(socket));
                               }
                               self->accept();
                           });
}

}  // namespace vx::server
