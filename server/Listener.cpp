/*
 * Accepts connections on one address and deals them out in turn to the server's event loops. The
 * acceptor lives on the first loop, and starting, stopping and accept results all run there, so
 * its state needs no lock. One accept is outstanding at a time, and its result either starts the
 * next, begins a pause or ends the chain. Pending handlers hold a shared pointer, so the listener
 * must be owned by one before it is started.
 */
#include "server/Listener.h"

#include <boost/asio/post.hpp>

#include <cstdio>
#include <string_view>

namespace vx::server {

namespace asio = boost::asio;
using asio::ip::tcp;

Listener::Listener(std::vector<EventLoop*> loops, const tcp::endpoint& address, SessionServices& services,
                   Protocol protocol, asio::ssl::context* tls, std::atomic<std::size_t>& openConnections)
    : loops_(std::move(loops)),
      acceptor_(loops_.front()->io()),
      services_(services),
      protocol_(protocol),
      tls_(tls),
      open_(openConnections) {
    // These calls throw on failure, so a constructed listener is already bound and listening.
    acceptor_.open(address.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(address);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    // Read back from the socket because a requested port of 0 lets the system choose one.
    const tcp::endpoint bound = acceptor_.local_endpoint();
    port_ = bound.port();
    // An IPv6 address needs brackets to set its colons apart from the port's, as in "[::1]:8080".
    const std::string host =
        bound.address().is_v6() ? "[" + bound.address().to_string() + "]" : bound.address().to_string();
    localAddress_ = host + ":" + std::to_string(port_);
}

void Listener::start() {
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] { self->accept(); });
}

void Listener::stop() {
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->acceptor_.close(ignored);
    });
}

void Listener::accept() {
    // A pause may end after `stop` has closed the acceptor; the chain then ends here.
    if (!acceptor_.is_open()) return;
    EventLoop& loop = *loops_[nextLoop_];
    // The new socket is bound to the chosen loop, while the handler still runs on the acceptor's.
    acceptor_.async_accept(loop.io(), [self = shared_from_this()](const boost::system::error_code& ec,
                                                                   tcp::socket socket) {
        self->onAccepted(ec, std::move(socket));
    });
}

void Listener::onAccepted(const boost::system::error_code& ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
    // A client that gave up before being accepted is no shortage: that case falls through to the
    // next accept without a pause.
    if (ec && ec != asio::error::connection_aborted) {
        // Out of file descriptors (or memory): accepting again at once would fail again and
        // spin. The connections already open are served meanwhile.
        if (!backingOff_) {
            std::fprintf(stderr, "vorlane-server: cannot accept a connection (%s); pausing %lld ms\n",
                         ec.message().c_str(), static_cast<long long>(services_.limits.acceptBackoff.count()));
        }
        // Stays set until an accept ends without such an error, so a long shortage is reported
        // once, not after every pause.
        backingOff_ = true;
        EventLoop& loop = *loops_.front();
        loop.at(loop.now() + services_.limits.acceptBackoff, [self = shared_from_this()] { self->accept(); });
        return;
    }
    backingOff_ = false;
    if (!ec) {
        // The count before the addition is compared: with a limit of 100, the 100th connection
        // sees 99 and passes, the 101st sees 100 and is taken off again.
        if (open_.fetch_add(1, std::memory_order_relaxed) >= services_.limits.maxConnections) {
            open_.fetch_sub(1, std::memory_order_relaxed);
            refuse(socket);
        } else {
            boost::system::error_code ignored;
            // Replies are small and written at once: do not let Nagle hold them back.
            socket.set_option(tcp::no_delay(true), ignored);
            EventLoop& loop = *loops_[nextLoop_];
            // Moves on only when a connection is handed over, after `loop` was read, so it is the
            // loop the socket was accepted for.
            nextLoop_ = (nextLoop_ + 1) % loops_.size();
            // A loop's connection list and tasks belong to its own thread, so the session is
            // started there.
            asio::post(loop.io(), [self = shared_from_this(), &loop, socket = std::move(socket),
                                   slot = ConnectionSlot(open_)]() mutable {
                try {
                    startSession(loop, self->services_, std::move(socket), self->protocol_, self->tls_,
                                 RequestContext{false, self->localAddress_}, std::move(slot));
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "vorlane-server: cannot start a connection: %s\n", error.what());
                }
            });
        }
    }
    accept();
}

// One attempt to say why, without waiting for the client; then the connection is closed.
void Listener::refuse(tcp::socket& socket) {
    static constexpr std::string_view kRefusal =
        "HTTP/1.1 503 Service Unavailable\r\nServer: vorlane-server\r\nRetry-After: 1\r\n"
        "Content-Type: text/plain; charset=utf-8\r\nContent-Length: 19\r\nConnection: close\r\n\r\n"
        "Service Unavailable";
    boost::system::error_code ignored;
    // This runs on a loop that serves connections too; a blocking write to a slow client would
    // stall them all.
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(kRefusal.data(), kRefusal.size()), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

}  // namespace vx::server
