#pragma once
// One client connection: reads bytes, parses requests (keep-alive and pipelining), asks the
// router, stores the request's event and answers only once it is committed, waits out a
// fault's delay (never blocking the loop) and writes. Each phase has a deadline (header, body,
// idle, write) that the loop's sweep enforces. An exception in one connection closes that
// connection only.
#include "server/EventLoop.h"
#include "server/EventStore.h"
#include "server/Router.h"
#include "server/ServerLimits.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>
#include <cstddef>
#include <utility>

namespace vx::server {

// What every connection of one server shares.
struct SessionServices {
    Router& router;
    EventStore& events;
    const ServerLimits& limits;
};

// Counts one connection against the server's limit while it lives.
class ConnectionSlot {
public:
    explicit ConnectionSlot(std::atomic<std::size_t>& open) : open_(&open) {}
    ConnectionSlot(ConnectionSlot&& other) noexcept : open_(std::exchange(other.open_, nullptr)) {}
    ConnectionSlot& operator=(ConnectionSlot&&) = delete;
    ~ConnectionSlot() {
        if (open_) open_->fetch_sub(1, std::memory_order_relaxed);
    }

private:
    std::atomic<std::size_t>* open_;
};

enum class Protocol { plain, tls, plainOrTls };

// Starts serving `socket` on `loop` (call on the loop's thread). `tls` may be null for plain.
void startSession(EventLoop& loop, SessionServices& services, boost::asio::ip::tcp::socket socket, Protocol protocol,
                  boost::asio::ssl::context* tls, RequestContext context, ConnectionSlot slot);

}  // namespace vx::server
