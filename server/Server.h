#pragma once
// The maker's server as an embeddable object: binds its listeners in `start()`, serves on its
// own threads (one event loop each), and stops (joining them) in `stop()` or the destructor.
#include "server/Clock.h"
#include "server/ContentStore.h"
#include "server/EventStore.h"
#include "server/ServerLimits.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vx::server {

struct ListenAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;  // 0: the system picks a free port
};

struct TlsSettings {
    ListenAddress listen;
    std::string certificatePem;  // the certificate chain
    std::string privateKeyPem;
};

struct ServerConfig {
    std::filesystem::path contentDir;
    ListenAddress listen;
    std::filesystem::path dbFile;
    std::optional<TlsSettings> tls;
    int threads = 1;
    // How often an app's content files are looked at again; 0 at every request.
    std::chrono::milliseconds contentRecheck{0};
    // Apps whose merged content is kept parsed; more are read at each request.
    std::size_t contentCacheApps = ContentStore::kDefaultCacheLimit;
    ServerLimits limits;
    // Each commit of the event store also flushed to the disk (see SqliteEventStore::Options).
    bool syncEveryCommit = false;
    std::shared_ptr<Clock> clock;  // null: the system clock
};

class Server {
public:
    // `events` replaces the SQLite store made from `config.dbFile` when given.
    explicit Server(ServerConfig config, std::unique_ptr<EventStore> events = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the event store and binds; returns the plain listener's port. Throws
    // std::runtime_error with a one-line reason.
    std::uint16_t start();
    void stop();

    std::uint16_t port() const;
    std::uint16_t tlsPort() const;  // 0 without TLS
    std::string url() const;        // "http://host:port" of the plain listener
    std::string tlsUrl() const;     // "https://host:port", "" without TLS

    EventStore& events();
    ContentStore& content();

private:
    struct Running;
    ServerConfig config_;
    std::unique_ptr<EventStore> events_;
    ContentStore content_;
    std::unique_ptr<Running> running_;
};

}  // namespace vx::server
