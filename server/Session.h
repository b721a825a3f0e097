#pragma once
// One client connection: reads bytes, parses requests (keep-alive and pipelining), asks the
// router, waits out a fault's delay on a timer (never blocking the event loop) and writes.
#include "server/Router.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

namespace vx::server {

void startPlainSession(boost::asio::ip::tcp::socket socket, Router& router, RequestContext context);
// Plain HTTP or TLS, whichever the client starts with.
void startDetectingSession(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls, Router& router,
                           RequestContext context);
void startTlsSession(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls, Router& router,
                     RequestContext context);

}  // namespace vx::server
