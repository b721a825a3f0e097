/*
 * Serves prepared replies over loopback HTTP or TLS from a thread of its own. The Server accepts
 * connections and hands each to a Session, which records a request, looks up the reply by path and
 * sends it, then reads on, closes or waits for the client to leave, as the Reply asks. Sessions
 * and the test's thread meet in ResponderState, whose mutex guards the replies, requests and
 * counters. Pending handlers own their Session, so it ends when none is left.
 */
#include "TestResponder.h"

#include <openssl/ssl.h>
#include <stdlib.h>

#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "SelfSignedCertificate.h"

namespace vx::test {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

namespace {

constexpr auto kWaitBound = std::chrono::seconds(10);

// The declared length is that of the whole body even when bodyBytes is smaller, which makes a
// stalled reply look unfinished: a body of 1000 with bodyBytes 250 declares 1000 and carries 250.
// Without a length, the end of the connection marks the end of the body.
std::string serialise(const Reply& reply, size_t bodyBytes) {
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " ";
    out += std::string(http::obsolete_reason(http::int_to_status(static_cast<unsigned>(reply.status))));
    out += "\r\nContent-Type: " + reply.contentType;
    out += reply.declareLength ? "\r\nContent-Length: " + std::to_string(reply.body.size()) : "\r\nConnection: close";
    if (!reply.location.empty()) out += "\r\nLocation: " + reply.location;
    out += "\r\n\r\n";
    out.append(reply.body, 0, bodyBytes);
    return out;
}

// One client connection: read a request, answer it, repeat while the client keeps it alive.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(Stream stream, ResponderState& state) : stream_(std::move(stream)), timer_(stream_.get_executor()), state_(state) {}

    // Undoes the count made in Server::accept.
    ~Session() {
        std::lock_guard lock(state_.mutex);
        --state_.openConnections;
    }

    // Separate from the constructor, because shared_from_this() needs a shared_ptr that already
    // owns the session.
    void start() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (!ec) self->readRequest();
            });
        } else {
            readRequest();
        }
    }

private:
    void readRequest() {
        // The request is emptied so nothing of the last one remains. buffer_ is kept, as it may
        // already hold bytes of the next.
        request_ = {};
        http::async_read(stream_, buffer_, request_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (!ec) self->onRequest();
        });
    }

    void onRequest() {
        {
            std::lock_guard lock(state_.mutex);
            state_.requests.push_back({std::string(request_.method_string()), std::string(request_.target()),
                                       std::string(request_[http::field::content_type]), request_.body()});
            auto found = state_.replies.find(std::string(request_.target()));
            // Copied under the lock, so a later answer() for this path cannot change a reply being
            // sent.
            reply_ = found != state_.replies.end() ? found->second : Reply{.status = 404, .body = "no such page"};
        }
        state_.changed.notify_all();
        if (reply_.delay.count() > 0) {
            // A timer, not a sleep: the single server thread goes on serving other connections
            // meanwhile.
            timer_.expires_after(reply_.delay);
            timer_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
                if (!ec) self->send();
            });
        } else {
            send();
        }
    }

    void send() {
        const bool stalls = reply_.stallAfter.has_value();
        // Held in a member because async_write does not copy the bytes; they must live until its
        // handler runs.
        out_ = serialise(reply_, stalls ? *reply_.stallAfter : reply_.body.size());
        asio::async_write(stream_, asio::buffer(out_), [self = this->shared_from_this(), stalls](beast::error_code ec, size_t) {
            if (ec) return;
            if (stalls) {
                self->awaitDeparture();
            } else if (self->reply_.declareLength) {
                self->readRequest();
            } else {
                self->close();
            }
        });
    }

    void close() {
        beast::error_code ignored;
        // Shutting the sending side tells the client that the body has ended. No further read is
        // queued, so the session then goes.
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    // Anything but more data from the client means it closed the connection.
    void awaitDeparture() {
        stream_.async_read_some(asio::buffer(probe_), [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (!ec) {
                self->awaitDeparture();
                return;
            }
            {
                std::lock_guard lock(self->state_.mutex);
                ++self->state_.abandonedReplies;
            }
            self->state_.changed.notify_all();
        });
    }

    // Must stay ahead of timer_, which takes its executor from the stream while the members are
    // initialised in this order.
    Stream stream_;
    asio::steady_timer timer_;
    ResponderState& state_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    Reply reply_;
    std::string out_;
    char probe_[64] = {};
};

}  // namespace

struct TestResponder::Server {
    Server(Security security, ResponderState& state, const SelfSignedCertificate* identity)
        : security(security), tls(asio::ssl::context::tls_server), acceptor(io, {asio::ip::make_address("127.0.0.1"), 0}), state(state) {
        if (identity) {
            // OpenSSL takes its own references to certificate and key, so identity need not
            // outlive this constructor.
            SSL_CTX_use_certificate(tls.native_handle(), identity->certificate.get());
            SSL_CTX_use_PrivateKey(tls.native_handle(), identity->key.get());
        }
        port = acceptor.local_endpoint().port();
        // The first accept is queued before the thread starts; with no work pending, io.run()
        // would return at once.
        accept();
        thread = std::thread([this] { io.run(); });
    }

    ~Server() {
        // stop() lets run() return with handlers still waiting, and the join keeps the thread from
        // touching members as they are destroyed.
        io.stop();
        thread.join();
    }

    void accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            socket.set_option(tcp::no_delay(true));
            {
                std::lock_guard lock(state.mutex);
                ++state.connectionsAccepted;
                state.mostOpenConnections = std::max(state.mostOpenConnections, ++state.openConnections);
            }
            if (security == Security::Tls) {
                std::make_shared<Session<TlsStream>>(TlsStream(beast::tcp_stream(std::move(socket)), tls), state)->start();
            } else {
                std::make_shared<Session<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), state)->start();
            }
            // Queues the next accept, without which one connection would be the last. An accept
            // error ends the chain.
            accept();
        });
    }

    Security security;
    // Declared before io and so destroyed after it: io's end destroys waiting handlers and their
    // sessions, whose TLS streams use this context.
    asio::ssl::context tls;
    asio::io_context io;
    tcp::acceptor acceptor;
    ResponderState& state;
    unsigned short port = 0;
    std::thread thread;
};

TestResponder::TestResponder(Security security) : security_(security) {
    // mkdtemp replaces the six X in place with a unique suffix, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-net-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    std::optional<SelfSignedCertificate> identity;
    if (security == Security::Tls) {
        identity = SelfSignedCertificate::make();
        certificateFile_ = directory_ / "responder.pem";
        identity->writeCertificatePem(certificateFile_);
    }
    server_ = std::make_unique<Server>(security, state_, identity ? &*identity : nullptr);
}

TestResponder::~TestResponder() {
    // The server goes first, since its thread and sessions still use state_.
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

// Replaces an earlier reply for the same path, and may be called while the server runs.
void TestResponder::answer(const std::string& path, Reply reply) {
    std::lock_guard lock(state_.mutex);
    state_.replies[path] = std::move(reply);
}

// The path is appended as it stands, so it has to begin with a slash.
std::string TestResponder::url(std::string_view path) const {
    const char* scheme = security_ == Security::Tls ? "https" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(server_->port) + std::string(path);
}

// Returns a copy, which the caller can read without the lock while new requests arrive.
std::vector<ReceivedRequest> TestResponder::requests() {
    std::lock_guard lock(state_.mutex);
    return state_.requests;
}

int TestResponder::connectionsAccepted() {
    std::lock_guard lock(state_.mutex);
    return state_.connectionsAccepted;
}

int TestResponder::mostOpenConnections() {
    std::lock_guard lock(state_.mutex);
    return state_.mostOpenConnections;
}

// The count is the total since the start, not an increase. Returns at once if it is already
// reached, and false after ten seconds.
bool TestResponder::waitForAbandonedReplies(int count) {
    std::unique_lock lock(state_.mutex);
    return state_.changed.wait_for(lock, kWaitBound, [&] { return state_.abandonedReplies >= count; });
}

}  // namespace vx::test
