/*
 * Feeds argument lists to the server's command-line parser and checks the options it fills in, or
 * that it throws std::invalid_argument. Most cases append to one minimal valid command line, so a
 * refusal there comes from the added arguments. Cases in which a required option itself is missing
 * or malformed are written out in full.
 */
#include "server/ServerOptions.h"

#include <gtest/gtest.h>

namespace vx::server {
namespace {

using Args = std::vector<std::string>;

const Args kRequired{"--content", "c", "--listen", "127.0.0.1:0", "--db", "e.sqlite"};

Args with(Args more) {
    Args args = kRequired;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(ServerOptionsTest, FullCommandLineIsRead) {
    const ServerOptions options = parseServerOptions(with({"--tls-listen", "[::1]:8443", "--cert", "c.pem", "--key",
                                                           "k.pem", "--threads", "4", "--content-recheck-ms", "0"}));
    EXPECT_EQ(options.config.contentDir, "c");
    EXPECT_EQ(options.config.listen.host, "127.0.0.1");
    EXPECT_EQ(options.config.listen.port, 0);
    EXPECT_EQ(options.config.dbFile, "e.sqlite");
    ASSERT_TRUE(options.config.tls);
    EXPECT_EQ(options.config.tls->listen.host, "::1");
    EXPECT_EQ(options.config.tls->listen.port, 8443);
    EXPECT_EQ(options.certFile, "c.pem");
    EXPECT_EQ(options.config.threads, 4);
    EXPECT_EQ(options.config.contentRecheck.count(), 0);
    EXPECT_EQ(parseServerOptions(kRequired).config.contentRecheck.count(), 1000);
    // Help is accepted on its own, without the required options, while the empty command line
    // below is refused.
    EXPECT_TRUE(parseServerOptions({"--help"}).help);
}

TEST(ServerOptionsTest, BadCommandLinesAreRefused) {
    // TLS needs its options together: a TLS address without certificate and key is refused, and so
    // are certificate and key without an address.
    const Args bad[] = {
        {},
        {"--content", "c", "--listen", "127.0.0.1:0"},
        with({"--threads", "0"}),
        with({"--threads", "x"}),
        with({"--content-recheck-ms", "-1"}),
        with({"--bogus", "1"}),
        with({"--tls-listen", "127.0.0.1:0"}),
        with({"--cert", "c.pem", "--key", "k.pem"}),
        with({"--listen"}),
        with({"stray"}),
        {"--content", "c", "--listen", "nohost", "--db", "e"},
        {"--content", "c", "--listen", "127.0.0.1:70000", "--db", "e"},
        {"--content", "c", "--listen", "[::1]8080", "--db", "e"},
    };
    for (const Args& args : bad) {
        std::string joined;
        // The joined arguments name the failing case in the output.
        for (const auto& arg : args) joined += arg + " ";
        EXPECT_THROW(parseServerOptions(args), std::invalid_argument) << joined;
    }
}

}  // namespace
}  // namespace vx::server
