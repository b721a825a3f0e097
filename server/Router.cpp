/*
 * Answers one request with a reply and, for some POST requests, an event that records it. The path
 * is tried against the ad network, the endpoints and the pictures in that order, using content
 * chosen by the form's app_id, and ends in a 404 if none answers. A fault listed in that content
 * for the path is then applied on top. Between requests, this code changes only the turn counters,
 * which are atomic.
 */
#include "server/Router.h"

#include "server/AdNetwork.h"
#include "server/EndpointReplies.h"
#include "server/Endpoints.h"

#include <fstream>
#include <iterator>

namespace vx::server {
namespace {

using nlohmann::json;

Reply textReply(unsigned status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// The Host field comes from the client and ends up in URLs inside replies, so only characters of
// names, IP addresses and ports pass.
bool isPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    for (const char c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == ':' || c == '[' || c == ']';
        if (!plain) return false;
    }
    return true;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that itself contains `from` is
    // not expanded again. `from` must not be empty, or the loop would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string contentTypeOf(const std::string& path) {
    if (path.ends_with(".png")) return "image/png";
    if (path.ends_with(".jpg") || path.ends_with(".jpeg")) return "image/jpeg";
    return "application/octet-stream";
}

bool isFormBody(const HttpRequest& request) {
    const std::string_view type = request.contentType;
    // A missing Content-Type counts as a form. The prefix test lets parameters such as ";
    // charset=utf-8" follow.
    return type.empty() || type.starts_with("application/x-www-form-urlencoded");
}

// The result points into `content`, so it must not outlive it. An entry that is not an object
// counts as no fault.
const json* faultOf(const AppContent& content, const std::string& path) {
    const json& faults = content.section("faults");
    const auto fault = faults.find(path);
    return fault == faults.end() || !fault->is_object() ? nullptr : &*fault;
}

// A status a reply may carry: a final one, from 200 to 599.
std::optional<unsigned> replyStatus(const json& fault, const char* key) {
    const auto status = fault.find(key);
    if (status == fault.end() || !status->is_number_unsigned()) return std::nullopt;
    const auto value = status->get<std::uint64_t>();
    if (value < 200 || value > 599) return std::nullopt;
    return static_cast<unsigned>(value);
}

// A fault of the content: delay, status, reply override or redirect.
void applyFault(Reply& reply, const json& fault, const std::string& baseUrl) {
    // The delay comes first because it goes with a redirect as well as with the other changes.
    if (const auto delay = fault.find("delay_ms"); delay != fault.end() && delay->is_number_unsigned()) {
        reply.delay = std::chrono::milliseconds(delay->get<std::uint64_t>());
    }
    if (const auto redirect = fault.find("redirect"); redirect != fault.end() && redirect->is_string()) {
        // A redirect replaces the whole reply except its delay and ignores the fault's "status"
        // and "reply". A missing or out-of-range "redirect_status", such as 700, becomes 302.
        reply = Reply{.status = replyStatus(fault, "redirect_status").value_or(302),
                      .contentType = "text/plain; charset=utf-8",
                      .body = {},
                      .location = redirect->get<std::string>(),
                      .delay = reply.delay,
                      .retryAfterSeconds = 0};
        replaceAll(reply.location, "{base}", baseUrl);
        return;
    }
    // Status and body change independently: a fault with only "status" 500 keeps the body already
    // made, and one with only "reply" on an unknown path still answers 404.
    if (const auto status = replyStatus(fault, "status")) reply.status = *status;
    if (const auto body = fault.find("reply"); body != fault.end() && body->is_string()) {
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = body->get<std::string>();
        replaceAll(reply.body, "{base}", baseUrl);
    }
}

std::string_view pathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

}  // namespace

std::string baseUrlOf(const HttpRequest& request, const RequestContext& context) {
    const std::string_view host = request.host;
    return std::string(context.tls ? "https://" : "http://") +
           (isPlainHost(host) ? std::string(host) : context.localAddress);
}

std::size_t Router::bodyLimit(std::string_view target) const {
    // The path is cut and decoded just as in handle, so the limit is chosen for the same endpoint
    // that will later answer.
    return findEndpoint(percentDecode(pathOf(target), false)) ? limits_.form : limits_.other;
}

std::optional<Reply> Router::endpointOrPicture(const std::string& path, const std::string& query, const FormFields& fields,
                                              const AppContent& content, const std::string& baseUrl) {
    const auto endpoint = findEndpoint(path);
    if (!endpoint) return pictureReply(path);
    // fetch_add gives the count before this request, so concurrent requests for one kind get
    // different turns. Relaxed order is enough because the counter guards no other data.
    const auto turn = turns_[static_cast<std::size_t>(endpoint->kind)].fetch_add(1, std::memory_order_relaxed);
    std::string body = endpointReply(EndpointRequest{*endpoint, content, fields, query, baseUrl, turn});
    replaceAll(body, "{base}", baseUrl);
    return textReply(200, std::move(body));
}

Routed Router::handle(const HttpRequest& request, const RequestContext& context) {
    const bool isPost = request.method == "POST";
    if (!isPost && request.method != "GET") return Routed{statusReply(405), std::nullopt};

    const std::string_view target = request.target;
    const std::size_t mark = target.find('?');
    // The target is split before decoding, so an encoded question mark (%3F) stays part of the
    // path.
    const std::string path = percentDecode(target.substr(0, mark), false);
    // Answered before the content is looked up, so no fault can change it and no event is made.
    if (path == "/health") return Routed{textReply(200, "OK"), std::nullopt};
    const std::string query =
        mark == std::string_view::npos ? std::string{} : percentDecode(target.substr(mark + 1), true);
    FormFields fields = isPost && isFormBody(request) ? parseForm(request.body) : FormFields{};

    const auto content = content_.forApp(fieldValue(fields, "app_id").value_or(""));
    const std::string baseUrl = baseUrlOf(request, context);
    const json* fault = faultOf(*content, path);
    std::optional<Reply> reply = adNetworkReply(path, fields, *content, baseUrl);
    if (!reply) reply = endpointOrPicture(path, query, fields, *content, baseUrl);
    // A fault alone makes a path known: its reply starts as a 404 for the fault to change, and a
    // POST to it still gives an event.
    const bool known = reply || fault;
    if (!reply) reply = statusReply(404);
    if (fault) applyFault(*reply, *fault, baseUrl);

    Routed routed{std::move(*reply), std::nullopt};
    if (isPost && known) {
        // The fields are moved only here, after their last use in making the reply.
        routed.event = Event{
            .id = 0, .timeMs = clock_.epochMs(), .endpoint = path, .query = query, .fields = std::move(fields)};
    }
    return routed;
}

std::optional<Reply> Router::pictureReply(const std::string& path) {
    const std::string_view root = platformRootOf(path);
    const auto file = root.empty() ? std::nullopt : content_.picture(std::string_view(path).substr(root.size()));
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened leaves the stream failed without reaching its end, and so
    // gives no reply instead of an empty picture.
    if (!in.good() && !in.eof()) return std::nullopt;
    Reply reply;
    reply.contentType = contentTypeOf(file->string());
    reply.body = std::move(bytes);
    return reply;
}

}  // namespace vx::server
