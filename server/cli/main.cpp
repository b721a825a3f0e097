// vorlane-server: the maker's server as a process. Runs until SIGINT or SIGTERM.
#include "server/ServerOptions.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every connection holds a file descriptor: the soft open-file limit is raised towards
// --max-connections (with room for the database and the content files).
void raiseOpenFileLimit(std::size_t connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = static_cast<rlim_t>(connections) + 64;
    if (limit.rlim_cur >= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < wanted) {
        std::cerr << "vorlane-server: the open-file limit (" << limit.rlim_cur
                  << ") is below --max-connections; connections past it wait for a free descriptor\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vx::server;
    ServerOptions options;
    try {
        options = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "vorlane-server: " << error.what() << " (see --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << kServerUsage;
        return 0;
    }
    raiseOpenFileLimit(options.config.limits.maxConnections);
    try {
        if (options.config.tls) {
            options.config.tls->certificatePem = readFile(options.certFile);
            options.config.tls->privateKeyPem = readFile(options.keyFile);
        }
        // The stop signals are caught before the port is announced: whoever reads the line may
        // send SIGTERM at once, and it must stop the server cleanly, not kill it.
        boost::asio::io_context signals;
        boost::asio::signal_set stopSignals(signals, SIGINT, SIGTERM);
        stopSignals.async_wait([](const boost::system::error_code&, int) {});

        Server server(options.config);
        server.start();
        std::cout << "listening on " << server.url().substr(7) << "\n";
        if (server.tlsPort() != 0) std::cout << "listening (tls) on " << server.tlsUrl().substr(8) << "\n";
        std::cout.flush();
        signals.run();
        server.stop();
    } catch (const std::exception& error) {
        std::cerr << "vorlane-server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
