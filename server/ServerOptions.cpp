/*
 * Turns the command line into a `ServerOptions`, or throws std::invalid_argument with a message
 * that names the bad flag or text. `parseServerOptions` walks the arguments as flag and value
 * pairs, handles the general flags itself and passes the rest to `parseLimit`. Numbers go through
 * `parseNumber`, which checks the range before any narrowing cast. Required flags and the TLS trio
 * are checked after the walk, so flags may come in any order and a repeated one takes its last
 * value.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace vx::server {

// The defaults are typed out here and must be changed together with the initializers in
// `ServerLimits` and `ServerConfig`. The one for --content-recheck-ms is set in
// `parseServerOptions`, because `ServerConfig` itself defaults to 0.
const char* const kServerUsage =
    "usage: vorlane-server --content DIR --listen HOST:PORT --db FILE [options]\n"
    "  --content DIR        content folder (apps/*.json, pictures/)\n"
    "  --listen HOST:PORT   plain HTTP address; port 0 picks a free port\n"
    "  --db FILE            SQLite event store (created when missing)\n"
    "  --tls-listen HOST:PORT, --cert FILE, --key FILE\n"
    "                       also serve HTTPS with this PEM certificate chain and key\n"
    "  --threads N          event-loop threads (default 1)\n"
    "  --content-recheck-ms N\n"
    "                       look for edited content files at most every N ms (default 1000)\n"
    "  --content-cache N    apps whose merged content stays parsed (default 20000)\n"
    "  --sync normal|full   normal (default): an event is answered once its transaction is in\n"
    "                       the database's log, safe when the process dies; full: also flushed\n"
    "                       to the disk, safe when the machine loses power, slower\n"
    "limits (a client past one is answered 4xx or closed; the server goes on):\n"
    "  --header-limit BYTES request line and header fields, and a chunked trailer (default 16384)\n"
    "  --form-limit BYTES   body of a POST to an endpoint (default 65536)\n"
    "  --body-limit BYTES   body of any other request (default 16384)\n"
    "  --header-timeout-ms N\n"
    "                       a request's header must arrive within N ms of its first byte, or of\n"
    "                       the connection's start (default 10000)\n"
    "  --body-timeout-ms N  its body within N ms after the header (default 10000)\n"
    "  --idle-timeout-ms N  a keep-alive connection may wait N ms for its next request (default 60000)\n"
    "  --write-timeout-ms N a reply must be taken within N ms (default 30000)\n"
    "  --max-connections N  open connections; more are refused with 503 (default 10000)\n"
    "  --queue-limit BYTES  events waiting to be stored; when full a POST gets 503 with\n"
    "                       Retry-After and is not stored (default 16777216)\n"
    "  --accept-backoff-ms N\n"
    "                       pause after a failed accept, such as at the open-file limit (default 100)\n"
    "  --help               this text\n";

namespace {

// Parses a whole decimal number within `low` and `high`, both included. `flag` only labels the
// error message.
std::int64_t parseNumber(const std::string& text, const std::string& flag, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so `end` must be the end of the
    // text: "80x" is refused although 80 was read. Empty text, a leading space or a "+" gives an
    // error code, as does a number too big for 64 bits.
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        throw std::invalid_argument(flag + ": expected a number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", got '" + text + "'");
    }
    return value;
}

std::chrono::milliseconds parseMs(const std::string& text, const std::string& flag, std::int64_t low) {
    // The ceiling is one day, 86400000 ms.
    return std::chrono::milliseconds(parseNumber(text, flag, low, 24 * 3600 * 1000));
}

std::size_t parseBytes(const std::string& text, const std::string& flag, std::int64_t low) {
    // The ceiling is 4 GiB, 4294967296 bytes; the shift is done in 64 bits because it would
    // overflow a 32-bit int.
    return static_cast<std::size_t>(parseNumber(text, flag, low, std::int64_t{1} << 32));
}

// Flags that set one limit.
bool parseLimit(ServerLimits& limits, const std::string& flag, const std::string& value) {
    // Each branch passes its own lower bound. The two body limits may be 0, which allows only
    // empty bodies, while time-outs start at 1 ms, since a deadline of 0 would be due as soon as
    // it is set.
    if (flag == "--header-limit") {
        limits.headerBytes = parseBytes(value, flag, 256);
    } else if (flag == "--form-limit") {
        limits.formBytes = parseBytes(value, flag, 0);
    } else if (flag == "--body-limit") {
        limits.bodyBytes = parseBytes(value, flag, 0);
    } else if (flag == "--header-timeout-ms") {
        limits.headerTimeout = parseMs(value, flag, 1);
    } else if (flag == "--body-timeout-ms") {
        limits.bodyTimeout = parseMs(value, flag, 1);
    } else if (flag == "--idle-timeout-ms") {
        limits.idleTimeout = parseMs(value, flag, 1);
    } else if (flag == "--write-timeout-ms") {
        limits.writeTimeout = parseMs(value, flag, 1);
    } else if (flag == "--max-connections") {
        limits.maxConnections = static_cast<std::size_t>(parseNumber(value, flag, 1, 1'000'000));
    } else if (flag == "--queue-limit") {
        limits.queueBytes = parseBytes(value, flag, 1);
    } else if (flag == "--accept-backoff-ms") {
        limits.acceptBackoff = parseMs(value, flag, 1);
    } else {
        // Not a limit flag: nothing was changed, and the caller reports it as unknown.
        return false;
    }
    return true;
}

}  // namespace

// Only splits the text and checks the port. Whether the host is an IP address comes out later,
// when `Server::start()` converts it.
ListenAddress parseListenAddress(const std::string& text) {
    std::string host;
    std::string port;
    if (text.starts_with("[")) {
        // For "[::1]:8080" the "]:" is found at 4, so the host is the 3 characters from 1, "::1",
        // and the port is what follows from 6, "8080".
        const std::size_t close = text.find("]:");
        if (close == std::string::npos) throw std::invalid_argument("expected [IPv6]:PORT, got '" + text + "'");
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // Splits at the last colon, so the port is whatever follows it. A colon at position 0
        // would mean an empty host and is refused.
        const std::size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0)
            throw std::invalid_argument("expected HOST:PORT, got '" + text + "'");
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // The server resolves no names, so this one is mapped to its IPv4 address here.
    if (host == "localhost") host = "127.0.0.1";
    // The range check makes the cast to 16 bits lossless; an empty port is refused as not a
    // number.
    return {host, static_cast<std::uint16_t>(parseNumber(port, "port", 0, 65535))};
}

ServerOptions parseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    options.config.contentRecheck = std::chrono::milliseconds(1000);
    // Flags of their own, rather than tests for empty values, record that an option was given.
    bool haveContent = false;
    bool haveListen = false;
    bool haveDb = false;
    std::optional<ListenAddress> tlsListen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Returns before the required flags are checked, so the caller must look at `help` before
        // using the config. An error in an earlier argument is still thrown first, and "--db
        // --help" takes "--help" as the file name.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return options;
        }
        // Every flag handled below takes a value, so a last argument without one is an error. A
        // bare word there is called unknown instead of being told it needs a value.
        if (i + 1 >= args.size())
            throw std::invalid_argument(flag.starts_with("--") ? flag + " needs a value"
                                                               : "unknown argument '" + flag + "'");
        // Advancing `i` here consumes the value, so the loop's own step lands on the next flag.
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
            options.config.threads = static_cast<int>(parseNumber(value, flag, 1, 256));
        } else if (flag == "--content-recheck-ms") {
            options.config.contentRecheck = parseMs(value, flag, 0);
        } else if (flag == "--content-cache") {
            options.config.contentCacheApps = static_cast<std::size_t>(parseNumber(value, flag, 0, 10'000'000));
        } else if (flag == "--sync") {
            if (value != "normal" && value != "full") {
                throw std::invalid_argument("--sync: expected normal or full, got '" + value + "'");
            }
            options.config.syncEveryCommit = value == "full";
        } else if (!parseLimit(options.config.limits, flag, value)) {
            // Reached once neither this chain nor `parseLimit` knows the flag. A stray word in
            // flag position also ends here.
            throw std::invalid_argument("unknown flag '" + flag + "'");
        }
    }
    if (!haveContent) throw std::invalid_argument("--content is required");
    if (!haveListen) throw std::invalid_argument("--listen is required");
    if (!haveDb) throw std::invalid_argument("--db is required");
    // All three or none: --cert alone makes `anyTls` true, and the missing address and key then
    // cause the throw.
    const bool anyTls = tlsListen || !options.certFile.empty() || !options.keyFile.empty();
    if (anyTls && (!tlsListen || options.certFile.empty() || options.keyFile.empty())) {
        throw std::invalid_argument("--tls-listen, --cert and --key go together");
    }
    // Both PEM strings stay empty here. The caller must fill them from `certFile` and `keyFile`
    // before starting a Server, because `makeTlsContext` reads only the strings.
    if (tlsListen) options.config.tls = TlsSettings{*tlsListen, {}, {}};
    return options;
}

}  // namespace vx::server
