#pragma once
// The command line of vorlane-server.
#include "server/Server.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vx::server {

struct ServerOptions {
    ServerConfig config;
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
    bool help = false;
};

// Throws std::invalid_argument with a one-line message for a bad command line. TLS files are
// named here and read by the caller.
ServerOptions parseServerOptions(const std::vector<std::string>& args);

// "HOST:PORT" or "[IPv6]:PORT".
ListenAddress parseListenAddress(const std::string& text);

extern const char* const kServerUsage;

}  // namespace vx::server
