#pragma once
// The server in-process on an ephemeral loopback port, for the app and for tests: starts in the
// constructor, stops in the destructor. Without a database file it keeps its event store in a
// temporary directory that it removes again.
#include "server/SelfSignedCertificate.h"
#include "server/Server.h"

#include <filesystem>
#include <random>
#include <string>

namespace vx::server {

class EmbeddedServer {
public:
    struct Options {
        std::filesystem::path contentDir;
        std::filesystem::path dbFile;  // empty: a temporary file
        bool tls = false;              // also listen with TLS (`tlsCertificatePem` holds the trust anchor)
        int threads = 1;
        ServerLimits limits = {};
        std::shared_ptr<Clock> clock = nullptr;  // null: the system clock; tests pass a ManualClock
    };

    // Throws std::runtime_error when the server cannot start.
    explicit EmbeddedServer(Options options) : server_(configFor(options)) { server_.start(); }
    ~EmbeddedServer() { server_.stop(); }
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    std::string url() const { return server_.url(); }
    std::string tlsUrl() const { return server_.tlsUrl(); }
    const std::string& tlsCertificatePem() const { return certificate_.certificatePem; }
    Server& server() { return server_; }
    EventStore& events() { return server_.events(); }

private:
    // Removed last, also when `start` throws.
    struct TempFolder {
        std::filesystem::path path;
        ~TempFolder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };

    ServerConfig configFor(const Options& options);

    TempFolder tempDir_;
    CertificatePair certificate_;
    Server server_;
};

inline ServerConfig EmbeddedServer::configFor(const Options& options) {
    ServerConfig config;
    config.contentDir = options.contentDir;
    config.threads = options.threads;
    config.limits = options.limits;
    config.clock = options.clock;
    config.dbFile = options.dbFile;
    if (config.dbFile.empty()) {
        std::random_device seed;
        tempDir_.path = std::filesystem::temp_directory_path() / ("vorlane-server-" + std::to_string(seed()));
        std::filesystem::create_directories(tempDir_.path);
        config.dbFile = tempDir_.path / "events.sqlite";
    }
    if (options.tls) {
        certificate_ = makeSelfSignedCertificate();
        config.tls = TlsSettings{ListenAddress{}, certificate_.certificatePem, certificate_.privateKeyPem};
    }
    return config;
}

}  // namespace vx::server
