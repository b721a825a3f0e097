#pragma once
// Turns one parsed request into a reply and the event to log: every POST to an endpoint, to a
// picture that exists or to a path the app's content names in its faults is logged; POSTs to
// unknown paths and to /health are answered but not stored. Answers the endpoints and picture
// files from the app's content and applies the content's faults. Thread-safe.
#include "server/Clock.h"
#include "server/ContentStore.h"
#include "server/Endpoints.h"
#include "server/Event.h"
#include "server/HttpRequest.h"
#include "server/Reply.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace vx::server {

struct RequestContext {
    bool tls = false;
    std::string localAddress;  // "host:port" the connection arrived on; used without a Host header
};

struct Routed {
    Reply reply;
    std::optional<Event> event;  // to store before the reply goes out
};

class Router {
public:
    struct BodyLimits {
        std::size_t form = 64 * 1024;   // an endpoint's POST
        std::size_t other = 16 * 1024;  // pictures, /health, fault and unknown paths
    };

    Router(ContentStore& content, const Clock& clock, BodyLimits limits)
        : content_(content), clock_(clock), limits_(limits) {}

    Routed handle(const HttpRequest& request, const RequestContext& context);
    // The largest body a request to `target` may have; asked before its body is read.
    std::size_t bodyLimit(std::string_view target) const;

private:
    std::optional<Reply> endpointOrPicture(const std::string& path, const std::string& query, const FormFields& fields,
                                           const AppContent& content, const std::string& baseUrl);
    std::optional<Reply> pictureReply(const std::string& path);

    ContentStore& content_;
    const Clock& clock_;
    BodyLimits limits_;
    // Rotation through the content's lists, one counter per endpoint kind.
    std::array<std::atomic<std::uint64_t>, kEndpointKindCount> turns_{};
};

// The "scheme://host" of a request: the Host header when it is a plain host[:port], else the
// local address.
std::string baseUrlOf(const HttpRequest& request, const RequestContext& context);

}  // namespace vx::server
