/*
 * Assembles the server from its event store, content, router, listeners and event loops, and takes
 * it apart again in a fixed order. `start()` builds everything in a local `Running`, binds the
 * listeners, starts one thread per loop and only then publishes it as `running_`. That pointer is
 * the server's whole running state: the port getters read 0 while it is null. The store and the
 * content belong to the Server itself, so they outlive each run and serve the next one.
 */
#include "server/Server.h"

#include "server/EventLoop.h"
#include "server/Listener.h"
#include "server/Router.h"
#include "server/SqliteEventStore.h"

#include <boost/asio/ssl/context.hpp>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vx::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Accepts literal IP addresses only; names are not resolved. The error-code overload lets the
// message name the rejected host.
tcp::endpoint endpointOf(const ListenAddress& address) {
    boost::system::error_code ec;
    const auto ip = asio::ip::make_address(address.host, ec);
    if (ec) throw std::runtime_error("not an IP address: " + address.host);
    return {ip, address.port};
}

std::string hostText(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::unique_ptr<asio::ssl::context> makeTlsContext(const TlsSettings& tls) {
    auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    // With these versions switched off, TLS 1.2 is the oldest one a client can negotiate.
    context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    boost::system::error_code ec;
    context->use_certificate_chain(asio::buffer(tls.certificatePem), ec);
    if (ec) throw std::runtime_error("cannot use the TLS certificate: " + ec.message());
    context->use_private_key(asio::buffer(tls.privateKeyPem), asio::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot use the TLS key: " + ec.message());
    return context;
}

// Deadlines are enforced to within about a twentieth of the shortest one.
std::chrono::milliseconds sweepIntervalOf(const ServerLimits& limits) {
    const auto shortest = std::min({limits.headerTimeout, limits.bodyTimeout, limits.idleTimeout, limits.writeTimeout});
    // With the default limits the shortest is 10000 ms, and a twentieth, 500 ms, is cut to 250. A
    // shortest limit of 1000 ms gives 50 ms; one of 40 ms gives 2, raised to 5 so that the sweep
    // does not run too often.
    return std::clamp(shortest / 20, std::chrono::milliseconds(5), std::chrono::milliseconds(250));
}

}  // namespace

// Declared in the order of need: the loops go first on destruction, and with them every
// connection, which uses what is declared above them.
struct Server::Running {
    std::atomic<std::size_t> openConnections{0};
    std::unique_ptr<Router> router;
    std::unique_ptr<SessionServices> services;
    std::unique_ptr<asio::ssl::context> tls;
    std::vector<std::unique_ptr<EventLoop>> loops;
    std::shared_ptr<Listener> plain;
    std::shared_ptr<Listener> secure;
    // Destroying a thread that is still joinable terminates the process, so `stop()` joins these
    // before it resets the struct.
    std::vector<std::thread> threads;
};

// A null clock is replaced twice: `content_` is built before the constructor's body runs, and
// `start()` later dereferences `config_.clock`. `content_` may read `config_` because that member
// is declared, and so initialized, first.
Server::Server(ServerConfig config, std::unique_ptr<EventStore> events)
    : config_(std::move(config)),
      events_(std::move(events)),
      content_(config_.contentDir, config_.contentRecheck, config_.clock ? config_.clock : systemClock(),
               config_.contentCacheApps) {
    if (!config_.clock) config_.clock = systemClock();
}

Server::~Server() {
    stop();
}

std::uint16_t Server::start() {
    if (running_) return port();
    // Creates the store now if nobody has asked for it yet. The loops' callbacks keep this
    // reference, which holds because `running_` is declared after `events_` and is destroyed
    // before it.
    EventStore& store = events();
    auto running = std::make_unique<Running>();
    const int threadCount = std::max(1, config_.threads);
    for (int i = 0; i < threadCount; ++i) {
        running->loops.push_back(std::make_unique<EventLoop>(*config_.clock, sweepIntervalOf(config_.limits),
                                                             [&store] { return store.writeHeld(); }));
    }
    std::vector<EventLoop*> loops;
    for (const auto& loop : running->loops) loops.push_back(loop.get());
    running->router = std::make_unique<Router>(
        content_, *config_.clock, Router::BodyLimits{config_.limits.formBytes, config_.limits.bodyBytes});
    running->services = std::make_unique<SessionServices>(SessionServices{*running->router, store, config_.limits});
    try {
        // With TLS configured, the plain port also accepts TLS: the game reaches some paths with
        // "https://" and the same host and port as its "http://" ones.
        if (config_.tls) running->tls = makeTlsContext(*config_.tls);
        const auto plainProtocol = config_.tls ? Protocol::plainOrTls : Protocol::plain;
        // The context pointer is null without TLS; `startSession` does not dereference it for
        // `Protocol::plain`.
        running->plain = std::make_shared<Listener>(loops, endpointOf(config_.listen), *running->services,
                                                    plainProtocol, running->tls.get(), running->openConnections);
        if (config_.tls) {
            running->secure = std::make_shared<Listener>(loops, endpointOf(config_.tls->listen), *running->services,
                                                         Protocol::tls, running->tls.get(), running->openConnections);
        }
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen: " + std::string(error.code().message()));
    }
    // Nothing starts until both listeners exist, so a failed bind on the TLS port leaves no thread
    // to join and `running_` still null.
    running->plain->start();
    if (running->secure) running->secure->start();
    // The thread captures the raw pointer by value, not the range variable, which is gone after
    // its iteration.
    for (const auto& loop : running->loops) running->threads.emplace_back([loop = loop.get()] { loop->run(); });
    running_ = std::move(running);
    return port();
}

// Does nothing when not running, so the destructor can follow an explicit call. Must not be called
// from one of the loops' own threads, since a thread cannot join itself.
void Server::stop() {
    if (!running_) return;
    running_->plain->stop();
    if (running_->secure) running_->secure->stop();
    for (const auto& loop : running_->loops) loop->stop();
    for (std::thread& thread : running_->threads) thread.join();
    // Every commit notice is handed to its (stopped) loop before the loops go away.
    events_->flush();
    running_.reset();
}

// Reads the listener rather than the config, so a configured port 0 yields the port the system
// picked.
std::uint16_t Server::port() const {
    return running_ ? running_->plain->port() : 0;
}

std::uint16_t Server::tlsPort() const {
    return running_ && running_->secure ? running_->secure->port() : 0;
}

std::string Server::url() const {
    return "http://" + hostText(config_.listen.host) + ":" + std::to_string(port());
}

std::string Server::tlsUrl() const {
    if (!config_.tls || tlsPort() == 0) return {};
    return "https://" + hostText(config_.tls->listen.host) + ":" + std::to_string(tlsPort());
}

// A store passed to the constructor is used as it is, and `dbFile` is then not opened here.
// Otherwise the first call makes the SQLite store, which is kept across `stop()` and a later
// `start()`.
EventStore& Server::events() {
    if (!events_) {
        events_ = std::make_unique<SqliteEventStore>(
            config_.dbFile, SqliteEventStore::Options{config_.limits.queueBytes, config_.syncEveryCommit, {}});
    }
    return *events_;
}

ContentStore& Server::content() {
    return content_;
}

}  // namespace vx::server
