#include "server/Server.h"

#include "server/Listener.h"
#include "server/Router.h"
#include "server/SqliteEventStore.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include <stdexcept>
#include <thread>
#include <vector>

namespace vx::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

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
    context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    boost::system::error_code ec;
    context->use_certificate_chain(asio::buffer(tls.certificatePem), ec);
    if (ec) throw std::runtime_error("cannot use the TLS certificate: " + ec.message());
    context->use_private_key(asio::buffer(tls.privateKeyPem), asio::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot use the TLS key: " + ec.message());
    return context;
}

}  // namespace

struct Server::Running {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::unique_ptr<Router> router;
    std::unique_ptr<asio::ssl::context> tls;
    std::shared_ptr<Listener> plain;
    std::shared_ptr<Listener> secure;
    std::vector<std::thread> threads;

    explicit Running(int threadCount) : io(threadCount) {}
};

Server::Server(ServerConfig config, std::unique_ptr<EventStore> events)
    : config_(std::move(config)), events_(std::move(events)), content_(config_.contentDir, config_.contentRecheck) {}

Server::~Server() {
    stop();
}

std::uint16_t Server::start() {
    if (running_) return port();
    if (!events_) events_ = std::make_unique<SqliteEventStore>(config_.dbFile);
    const int threadCount = std::max(1, config_.threads);
    auto running = std::make_unique<Running>(threadCount);
    running->router = std::make_unique<Router>(content_, *events_);
    try {
        // With TLS configured, the plain port also accepts TLS: the game reaches some paths with
        // "https://" and the same host and port as its "http://" ones.
        if (config_.tls) running->tls = makeTlsContext(*config_.tls);
        const auto plainMode = config_.tls ? Listener::Mode::plainOrTls : Listener::Mode::plain;
        running->plain = std::make_shared<Listener>(running->io, endpointOf(config_.listen), *running->router,
                                                    plainMode, running->tls.get());
        if (config_.tls) {
            running->secure = std::make_shared<Listener>(running->io, endpointOf(config_.tls->listen), *running->router,
                                                         Listener::Mode::tls, running->tls.get());
        }
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen: " + std::string(error.code().message()));
    }
    running->plain->start();
    if (running->secure) running->secure->start();
    for (int i = 0; i < threadCount; ++i) running->threads.emplace_back([io = &running->io] { io->run(); });
    running_ = std::move(running);
    return port();
}

void Server::stop() {
    if (!running_) return;
    running_->plain->stop();
    if (running_->secure) running_->secure->stop();
    running_->work.reset();
    running_->io.stop();
    for (std::thread& thread : running_->threads) thread.join();
    running_.reset();
    events_->flush();
}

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

EventStore& Server::events() {
    if (!events_) events_ = std::make_unique<SqliteEventStore>(config_.dbFile);
    return *events_;
}

ContentStore& Server::content() {
    return content_;
}

}  // namespace vx::server
