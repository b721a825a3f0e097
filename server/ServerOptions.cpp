#include "server/ServerOptions.h"

#include <charconv>
#include <stdexcept>

namespace vx::server {

const char* const kServerUsage =
    "usage: vorlane-server --content DIR --listen HOST:PORT --db FILE\n"
    "                      [--tls-listen HOST:PORT --cert FILE --key FILE] [--threads N]\n"
    "                      [--content-recheck-ms N]\n"
    "  --content DIR        content folder (apps/*.json, pictures/)\n"
    "  --listen HOST:PORT   plain HTTP address; port 0 picks a free port\n"
    "  --db FILE            SQLite event store (created when missing)\n"
    "  --tls-listen HOST:PORT, --cert FILE, --key FILE\n"
    "                       also serve HTTPS with this PEM certificate chain and key\n"
    "  --threads N          event-loop threads (default 1)\n"
    "  --content-recheck-ms N\n"
    "                       look for edited content files at most every N ms (default 1000)\n"
    "  --help               this text\n";

namespace {

int parseInt(const std::string& text, const std::string& flag, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        throw std::invalid_argument(flag + ": expected a number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", got '" + text + "'");
    }
    return value;
}

}  // namespace

ListenAddress parseListenAddress(const std::string& text) {
    std::string host;
    std::string port;
    if (text.starts_with("[")) {
        const std::size_t close = text.find("]:");
        if (close == std::string::npos) throw std::invalid_argument("expected [IPv6]:PORT, got '" + text + "'");
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0)
            throw std::invalid_argument("expected HOST:PORT, got '" + text + "'");
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host == "localhost") host = "127.0.0.1";
    return {host, static_cast<std::uint16_t>(parseInt(port, "port", 0, 65535))};
}

ServerOptions parseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    options.config.contentRecheck = std::chrono::milliseconds(1000);
    bool haveContent = false;
    bool haveListen = false;
    bool haveDb = false;
    std::optional<ListenAddress> tlsListen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return options;
        }
        if (i + 1 >= args.size())
            throw std::invalid_argument(flag.starts_with("--") ? flag + " needs a value"
                                                               : "unknown argument '" + flag + "'");
        const std::string& value = args[++i];
        if (flag == "--content") {
            options.config.contentDir = value;
            haveContent = true;
        } else if (flag == "--listen") {
            options.config.listen = parseListenAddress(value);
            haveListen = true;
        } else if (flag == "--db") {
            options.config.dbFile = value;
            haveDb = true;
        } else if (flag == "--tls-listen") {
            tlsListen = parseListenAddress(value);
        } else if (flag == "--cert") {
            options.certFile = value;
        } else if (flag == "--key") {
            options.keyFile = value;
        } else if (flag == "--threads") {
            options.config.threads = parseInt(value, "--threads", 1, 256);
        } else if (flag == "--content-recheck-ms") {
            options.config.contentRecheck = std::chrono::milliseconds(parseInt(value, flag, 0, 3600000));
        } else {
            throw std::invalid_argument("unknown flag '" + flag + "'");
        }
    }
    if (!haveContent) throw std::invalid_argument("--content is required");
    if (!haveListen) throw std::invalid_argument("--listen is required");
    if (!haveDb) throw std::invalid_argument("--db is required");
    const bool anyTls = tlsListen || !options.certFile.empty() || !options.keyFile.empty();
    if (anyTls && (!tlsListen || options.certFile.empty() || options.keyFile.empty())) {
        throw std::invalid_argument("--tls-listen, --cert and --key go together");
    }
    if (tlsListen) options.config.tls = TlsSettings{*tlsListen, {}, {}};
    return options;
}

}  // namespace vx::server
