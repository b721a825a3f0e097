#include "server/Session.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/core/detect_ssl.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <array>
#include <chrono>
#include <exception>
#include <memory>
#include <string_view>

namespace vx::server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// An idle keep-alive connection costs a socket and this object; after this long it is closed.
constexpr std::chrono::seconds kIdleTimeout{60};
constexpr std::chrono::seconds kWriteTimeout{30};
constexpr std::chrono::seconds kLingerTime{2};
constexpr std::size_t kReadSize = 4096;

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    // `received` holds bytes already read from the connection (while telling TLS from plain).
    template <class... StreamArgs>
    Session(Router& router, RequestContext context, std::string received, StreamArgs&&... streamArgs)
        : stream_(std::forward<StreamArgs>(streamArgs)...),
          router_(router),
          context_(std::move(context)),
          delay_(stream_.get_executor()),
          received_(std::move(received)) {}

    void run() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            beast::get_lowest_layer(stream_).expires_after(kWriteTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server, asio::buffer(received_),
                                    [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                        self->received_.clear();
                                        if (!ec) self->processBuffered();
                                    });
        } else {
            parser_.append(received_);
            received_.clear();
            processBuffered();
        }
    }

private:
    void readMore() {
        beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
        stream_.async_read_some(
            parser_.prepare(kReadSize),
            [self = this->shared_from_this()](beast::error_code ec, std::size_t size) { self->onRead(ec, size); });
    }

    void onRead(beast::error_code ec, std::size_t size) {
        parser_.commit(size);
        if (ec) return close();
        processBuffered();
    }

    void processBuffered() {
        RequestParser::Result result = parser_.next();
        switch (result.outcome) {
            case RequestParser::Outcome::needMore: return parser_.takeContinueRequest() ? sendContinue() : readMore();
            case RequestParser::Outcome::malformed: {
                // The byte stream has lost its framing: answer and close this connection only.
                Reply reply;
                reply.status = 400;
                reply.body = "Bad Request";
                return send(std::move(reply), 11, false);
            }
            case RequestParser::Outcome::request: return respond(std::move(result.request));
        }
    }

    void sendContinue() {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        beast::get_lowest_layer(stream_).expires_after(kWriteTimeout);
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->close();
                              self->readMore();
                          });
    }

    void respond(HttpRequest request) {
        Reply reply;
        try {
            reply = router_.handle(request, context_);
        } catch (const std::exception&) {
            reply = Reply{};
            reply.status = 500;
            reply.body = "Internal Server Error";
        }
        const unsigned version = request.version();
        const bool keepAlive = request.keep_alive();
        if (reply.delay.count() <= 0) return send(std::move(reply), version, keepAlive);
        delay_.expires_after(reply.delay);
        auto pending = std::make_shared<Reply>(std::move(reply));
        delay_.async_wait([self = this->shared_from_this(), pending, version, keepAlive](beast::error_code ec) {
            if (ec) return;
            self->send(std::move(*pending), version, keepAlive);
        });
    }

    void send(Reply reply, unsigned version, bool keepAlive) {
        response_ =
            std::make_unique<http::response<http::string_body>>(static_cast<http::status>(reply.status), version);
        response_->set(http::field::server, "vorlane-server");
        response_->set(http::field::content_type, reply.contentType);
        if (!reply.location.empty()) response_->set(http::field::location, reply.location);
        response_->body() = std::move(reply.body);
        response_->keep_alive(keepAlive);
        response_->prepare_payload();
        beast::get_lowest_layer(stream_).expires_after(kWriteTimeout);
        http::async_write(stream_, *response_,
                          [self = this->shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                              self->onWritten(ec, keepAlive);
                          });
    }

    void onWritten(beast::error_code ec, bool keepAlive) {
        response_.reset();
        if (ec || !keepAlive) return close();
        processBuffered();
    }

    void close() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->stream_).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            });
        } else {
            beast::error_code ignored;
            stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
            stream_.expires_after(kLingerTime);
            drain(std::make_shared<std::array<char, 1024>>());
        }
    }

    // Reads and drops what the client still sends until it closes (or the linger time ends):
    // closing a socket with unread bytes resets the connection, and the reset can destroy the
    // last reply (a 400, say) before the client has read it.
    void drain(std::shared_ptr<std::array<char, 1024>> sink) {
        stream_.async_read_some(asio::buffer(*sink),
                                [self = this->shared_from_this(), sink](beast::error_code ec, std::size_t) {
                                    if (!ec) self->drain(sink);
                                });
    }

    Stream stream_;
    Router& router_;
    RequestContext context_;
    asio::steady_timer delay_;
    std::string received_;
    RequestParser parser_;
    std::unique_ptr<http::response<http::string_body>> response_;
};

// The first bytes of a connection on the plain port tell a TLS handshake from plain HTTP, so
// one port serves both "http://" and "https://" addresses of the same host and port.
class ProtocolDetector : public std::enable_shared_from_this<ProtocolDetector> {
public:
    ProtocolDetector(asio::ip::tcp::socket socket, asio::ssl::context& tls, Router& router, RequestContext context)
        : stream_(std::move(socket)), tls_(tls), router_(router), context_(std::move(context)) {}

    void run() {
        stream_.expires_after(kWriteTimeout);
        beast::async_detect_ssl(stream_, buffer_, [self = shared_from_this()](beast::error_code ec, bool isTls) {
            if (!ec) self->hand(isTls);
        });
    }

private:
    void hand(bool isTls) {
        std::string received = beast::buffers_to_string(buffer_.data());
        if (isTls) {
            context_.tls = true;
            std::make_shared<Session<TlsStream>>(router_, std::move(context_), std::move(received), std::move(stream_),
                                                 tls_)
                ->run();
        } else {
            std::make_shared<Session<PlainStream>>(router_, std::move(context_), std::move(received),
                                                   std::move(stream_))
                ->run();
        }
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    asio::ssl::context& tls_;
    Router& router_;
    RequestContext context_;
};

}  // namespace

void startPlainSession(asio::ip::tcp::socket socket, Router& router, RequestContext context) {
    std::make_shared<Session<PlainStream>>(router, std::move(context), std::string{}, std::move(socket))->run();
}

void startDetectingSession(asio::ip::tcp::socket socket, asio::ssl::context& tls, Router& router,
                           RequestContext context) {
    std::make_shared<ProtocolDetector>(std::move(socket), tls, router, std::move(context))->run();
}

void startTlsSession(asio::ip::tcp::socket socket, asio::ssl::context& tls, Router& router, RequestContext context) {
    std::make_shared<Session<TlsStream>>(router, std::move(context), std::string{}, std::move(socket), tls)->run();
}

}  // namespace vx::server
