#pragma once
// Turns one parsed request into a reply: logs every POST to the event store, answers the
// endpoints and picture files from the app's content, and applies the content's faults.
#include "server/ContentStore.h"
#include "server/Endpoints.h"
#include "server/EventStore.h"
#include "server/Reply.h"
#include "server/RequestParser.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace vx::server {

struct RequestContext {
    bool tls = false;
    std::string localAddress;  // "host:port" the connection arrived on; used without a Host header
};

class Router {
public:
    Router(ContentStore& content, EventStore& events) : content_(content), events_(events) {}

    Reply handle(const HttpRequest& request, const RequestContext& context);

private:
    Reply routed(const std::string& path, const std::string& query, const FormFields& fields,
                 const nlohmann::json& content, const std::string& baseUrl);
    Reply pictureReply(const std::string& path);

    ContentStore& content_;
    EventStore& events_;
    // Rotation through the content's lists, one counter per endpoint kind.
    std::array<std::atomic<std::uint64_t>, kEndpointKindCount> turns_{};
};

// The "scheme://host" of a request: the Host header when it is a plain host[:port], else the
// local address.
std::string baseUrlOf(const HttpRequest& request, const RequestContext& context);

}  // namespace vx::server
