#include "server/Session.h"

#include "server/HttpResponse.h"
#include "server/RequestParser.h"

#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

namespace vx::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using TlsStream = asio::ssl::stream<tcp::socket>;

constexpr std::size_t kReadSize = 4096;
// After the last reply of a connection, what the client still sends is read and dropped for
// this long: closing with unread bytes resets the connection, and the reset can destroy the
// reply (a 400, say) before the client has read it.
constexpr std::chrono::seconds kLingerTime{2};
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

tcp::socket& socketOf(tcp::socket& stream) {
    return stream;
}

tcp::socket& socketOf(TlsStream& stream) {
    return stream.next_layer();
}

void report(const char* what) {
    std::fprintf(stderr, "vorlane-server: connection closed: %s\n", what);
}

template <class Stream>
class Session final : public Connection, public HandedTask, public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

    // `received` holds bytes already read from the connection (while telling TLS from plain).
    template <class... StreamArgs>
    Session(EventLoop& loop, SessionServices& services, RequestContext context, ConnectionSlot slot,
            std::string received, StreamArgs&&... streamArgs)
        : loop_(loop),
          services_(services),
          context_(std::move(context)),
          slot_(std::move(slot)),
          stream_(std::forward<StreamArgs>(streamArgs)...),
          parser_(RequestParser::Limits{services.limits.headerBytes, services.limits.formBytes,
                                        [&router = services.router](std::string_view target) {
                                            return router.bodyLimit(target);
                                        }}),
          received_(std::move(received)) {
        loop_.add(*this);
    }

    ~Session() { loop_.remove(*this); }

    void run() {
        // A new connection has the header time-out to send its first request.
        setDeadline(loop_.now() + limits().headerTimeout);
        if constexpr (kTls) {
            stream_.async_handshake(asio::ssl::stream_base::server, asio::buffer(received_),
                                    [self = this->shared_from_this()](const error_code& ec, std::size_t) {
                                        self->guarded([&] {
                                            self->received_ = std::string();
                                            if (ec) return self->closeNow();
                                            self->process();
                                        });
                                    });
        } else {
            parser_.append(received_);
            received_ = std::string();
            process();
        }
    }

private:
    const ServerLimits& limits() const { return services_.limits; }

    // Every handler runs inside this: whatever it throws closes this connection only.
    template <class Body>
    void guarded(Body&& body) {
        try {
            body();
        } catch (const std::exception& error) {
            report(error.what());
            closeNow();
        } catch (...) {
            report("unknown exception");
            closeNow();
        }
    }

    // Deadlines count from the start of a phase, not from the last byte.
    void watchPhase() {
        const RequestParser::Phase phase = parser_.phase();
        if (phase == phase_) return;
        phase_ = phase;
        const auto limit = phase == RequestParser::Phase::idle     ? limits().idleTimeout
                           : phase == RequestParser::Phase::header ? limits().headerTimeout
                                                                   : limits().bodyTimeout;
        setDeadline(loop_.now() + limit);
    }

    void readMore() {
        watchPhase();
        stream_.async_read_some(parser_.prepare(kReadSize),
                                [self = this->shared_from_this()](const error_code& ec, std::size_t size) {
                                    self->guarded([&] { self->onRead(ec, size); });
                                });
    }

    void onRead(const error_code& ec, std::size_t size) {
        parser_.commit(size);
        if (ec) return closeNow();
        process();
    }

    void process() {
        const RequestParser::Result result = parser_.next();
        switch (result.outcome) {
            case RequestParser::Outcome::needMore: return parser_.takeContinueRequest() ? sendContinue() : readMore();
            case RequestParser::Outcome::malformed:
                // The byte stream has lost its framing (or broke a limit): answer and close
                // this connection only.
                version_ = 11;
                keepAlive_ = false;
                reply_ = statusReply(result.status);
                return send();
            case RequestParser::Outcome::request: return respond();
        }
    }

    void sendContinue() {
        watchPhase();
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = this->shared_from_this()](const error_code& ec, std::size_t) {
                              self->guarded([&] {
                                  if (ec) return self->closeNow();
                                  self->readMore();
                              });
                          });
    }

    void respond() {
        const HttpRequest& request = parser_.request();
        version_ = request.version;
        keepAlive_ = request.keepAlive;
        setDeadline(SteadyTime::max());  // waiting for the store or a fault's delay is not the client's doing
        Routed routed;
        try {
            routed = services_.router.handle(request, context_);
        } catch (const std::exception& error) {
            report(error.what());
            routed = Routed{statusReply(500), std::nullopt};
        }
        reply_ = std::move(routed.reply);
        due_ = reply_.delay.count() > 0 ? loop_.now() + reply_.delay : SteadyTime{};
        if (!routed.event) return replyWhenDue();
        // The session holds itself while its event is stored and lets go on its loop's thread
        // (a session ends there), so the store's callback, called once on the thread that
        // wrote the event, needs only a pointer and the session goes to the loop as its own
        // list node. The loop writes the event once it has run what its round of reads
        // brought, so the events of all those requests go in one transaction.
        waitingSelf_ = this->shared_from_this();
        const bool queued = services_.events.appendHeld(std::move(*routed.event), [this](bool stored) {
            stored_ = stored;
            loop_.hand(*this);
        });
        if (!queued) {
            // Nothing was accepted: the client may send it again later.
            waitingSelf_.reset();
            reply_ = statusReply(503, 1);
            return send();
        }
        loop_.beginWait();
    }

    void runHanded() override {
        loop_.endWait();
        const auto self = std::move(waitingSelf_);
        guarded([&] {
            if (!stored_) reply_ = statusReply(500);
            replyWhenDue();
        });
    }

    void dropHanded() override { waitingSelf_.reset(); }

    void replyWhenDue() {
        if (due_ > loop_.now()) {
            loop_.at(due_, [self = this->shared_from_this()] { self->guarded([&] { self->send(); }); });
            return;
        }
        send();
    }

    void send() {
        writeResponseHead(head_, reply_, version_, keepAlive_);
        setDeadline(loop_.now() + limits().writeTimeout);
        const std::array buffers{asio::buffer(head_), asio::buffer(reply_.body)};
        asio::async_write(stream_, buffers, [self = this->shared_from_this()](const error_code& ec, std::size_t) {
            self->guarded([&] { self->onWritten(ec); });
        });
    }

    void onWritten(const error_code& ec) {
        reply_ = Reply{};
        if (ec) return closeNow();
        if (!keepAlive_) return closeGracefully();
        phase_ = RequestParser::Phase::idle;
        setDeadline(loop_.now() + limits().idleTimeout);
        process();
    }

    void closeGracefully() {
        setDeadline(loop_.now() + kLingerTime);
        if constexpr (kTls) {
            stream_.async_shutdown([self = this->shared_from_this()](const error_code&) { self->closeNow(); });
        } else {
            error_code ignored;
            stream_.shutdown(tcp::socket::shutdown_send, ignored);
            drain();
        }
    }

    void drain() {
        stream_.async_read_some(parser_.prepare(kReadSize),
                                [self = this->shared_from_this()](const error_code& ec, std::size_t) {
                                    self->guarded([&] {
                                        if (ec) return self->closeNow();
                                        self->drain();
                                    });
                                });
    }

    void closeNow() {
        setDeadline(SteadyTime::max());
        error_code ignored;
        socketOf(stream_).close(ignored);
    }

    void expire() override { closeNow(); }

    EventLoop& loop_;
    SessionServices& services_;
    RequestContext context_;
    ConnectionSlot slot_;
    Stream stream_;
    RequestParser parser_;
    std::string received_;
    RequestParser::Phase phase_ = RequestParser::Phase::header;
    unsigned version_ = 11;
    bool keepAlive_ = true;
    Reply reply_;
    SteadyTime due_;
    std::string head_;
    std::shared_ptr<Session> waitingSelf_;  // while the event is being stored
    bool stored_ = false;                    // set by the store before the session is handed
};

// The first bytes of a connection on the plain port tell a TLS handshake (a record of type 22)
// from plain HTTP, so one port serves both "http://" and "https://" addresses of one host.
class ProtocolDetector final : public Connection, public std::enable_shared_from_this<ProtocolDetector> {
public:
    ProtocolDetector(EventLoop& loop, SessionServices& services, tcp::socket socket, asio::ssl::context& tls,
                     RequestContext context, ConnectionSlot slot)
        : loop_(loop),
          services_(services),
          socket_(std::move(socket)),
          tls_(tls),
          context_(std::move(context)),
          slot_(std::move(slot)) {
        loop_.add(*this);
    }
    ~ProtocolDetector() { loop_.remove(*this); }

    void run() {
        setDeadline(loop_.now() + services_.limits.headerTimeout);
        received_.resize(kReadSize);
        socket_.async_read_some(asio::buffer(received_),
                                [self = shared_from_this()](const error_code& ec, std::size_t size) {
                                    if (ec) return;
                                    try {
                                        self->hand(size);
                                    } catch (const std::exception& error) {
                                        report(error.what());
                                    }
                                });
    }

private:
    void hand(std::size_t size) {
        received_.resize(size);
        const bool isTls = !received_.empty() && received_.front() == '\x16';
        if (isTls) {
            context_.tls = true;
            std::make_shared<Session<TlsStream>>(loop_, services_, std::move(context_), std::move(slot_),
                                                 std::move(received_), std::move(socket_), tls_)
                ->run();
        } else {
            std::make_shared<Session<tcp::socket>>(loop_, services_, std::move(context_), std::move(slot_),
                                                   std::move(received_), std::move(socket_))
                ->run();
        }
    }

    void expire() override {
        error_code ignored;
        socket_.close(ignored);
    }

    EventLoop& loop_;
    SessionServices& services_;
    tcp::socket socket_;
    asio::ssl::context& tls_;
    RequestContext context_;
    ConnectionSlot slot_;
    std::string received_;
};

}  // namespace

void startSession(EventLoop& loop, SessionServices& services, tcp::socket socket, Protocol protocol,
                  asio::ssl::context* tls, RequestContext context, ConnectionSlot slot) {
    switch (protocol) {
        case Protocol::plain:
            return std::make_shared<Session<tcp::socket>>(loop, services, std::move(context), std::move(slot),
                                                          std::string{}, std::move(socket))
                ->run();
        case Protocol::tls:
            context.tls = true;
            return std::make_shared<Session<TlsStream>>(loop, services, std::move(context), std::move(slot),
                                                        std::string{}, std::move(socket), *tls)
                ->run();
        case Protocol::plainOrTls:
            return std::make_shared<ProtocolDetector>(loop, services, std::move(socket), *tls, std::move(context),
                                                      std::move(slot))
                ->run();
    }
}

}  // namespace vx::server
