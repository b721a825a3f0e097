#include "server/Router.h"

#include "server/AdNetwork.h"
#include "server/EndpointReplies.h"
#include "server/Endpoints.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace vx::server {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

std::string_view toStd(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

Reply textReply(unsigned status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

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
    const std::string_view type = toStd(request[http::field::content_type]);
    return type.empty() || type.starts_with("application/x-www-form-urlencoded");
}

// Faults of the content: "faults" maps a path to delay, status, reply override or redirect.
void applyFault(Reply& reply, const json& content, const std::string& path, const std::string& baseUrl) {
    const auto faults = content.find("faults");
    if (faults == content.end() || !faults->is_object()) return;
    const auto fault = faults->find(path);
    if (fault == faults->end() || !fault->is_object()) return;
    if (const auto delay = fault->find("delay_ms"); delay != fault->end() && delay->is_number_unsigned()) {
        reply.delay = std::chrono::milliseconds(delay->get<std::uint64_t>());
    }
    if (const auto redirect = fault->find("redirect"); redirect != fault->end() && redirect->is_string()) {
        reply = Reply{.status = fault->value("redirect_status", 302u),
                      .contentType = "text/plain; charset=utf-8",
                      .body = {},
                      .location = redirect->get<std::string>(),
                      .delay = reply.delay};
        replaceAll(reply.location, "{base}", baseUrl);
        return;
    }
    if (const auto status = fault->find("status"); status != fault->end() && status->is_number_unsigned()) {
        reply.status = status->get<unsigned>();
    }
    if (const auto body = fault->find("reply"); body != fault->end() && body->is_string()) {
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = body->get<std::string>();
        replaceAll(reply.body, "{base}", baseUrl);
    }
}

}  // namespace

std::string baseUrlOf(const HttpRequest& request, const RequestContext& context) {
    const std::string_view host = toStd(request[http::field::host]);
    return std::string(context.tls ? "https://" : "http://") +
           (isPlainHost(host) ? std::string(host) : context.localAddress);
}

Reply Router::handle(const HttpRequest& request, const RequestContext& context) {
    const bool isPost = request.method() == http::verb::post;
    if (!isPost && request.method() != http::verb::get) return textReply(405, "Method Not Allowed");

    const std::string_view target = toStd(request.target());
    const std::size_t mark = target.find('?');
    const std::string path = percentDecode(target.substr(0, mark), false);
    const std::string query =
        mark == std::string_view::npos ? std::string{} : percentDecode(target.substr(mark + 1), true);
    const FormFields fields = isPost && isFormBody(request) ? parseForm(request.body()) : FormFields{};

    if (isPost) events_.append(Event{.id = 0, .timeMs = nowMs(), .endpoint = path, .query = query, .fields = fields});
    if (path == "/health") return textReply(200, "OK");

    const auto content = content_.forApp(fieldValue(fields, "app_id").value_or(""));
    const std::string baseUrl = baseUrlOf(request, context);
    Reply reply = routed(path, query, fields, *content, baseUrl);
    applyFault(reply, *content, path, baseUrl);
    return reply;
}

Reply Router::routed(const std::string& path, const std::string& query, const FormFields& fields, const json& content,
                     const std::string& baseUrl) {
    if (auto adLoad = adNetworkReply(path, fields, content, baseUrl)) return std::move(*adLoad);
    const auto endpoint = findEndpoint(path);
    if (!endpoint) return pictureReply(path);
    const auto turn = turns_[static_cast<std::size_t>(endpoint->kind)].fetch_add(1, std::memory_order_relaxed);
    std::string body = endpointReply(EndpointRequest{*endpoint, content, fields, query, baseUrl, turn});
    replaceAll(body, "{base}", baseUrl);
    return textReply(200, std::move(body));
}

Reply Router::pictureReply(const std::string& path) {
    const std::string_view root = platformRootOf(path);
    const auto file = root.empty() ? std::nullopt : content_.picture(std::string_view(path).substr(root.size()));
    if (!file) return textReply(404, "Not Found");
    std::ifstream in(*file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return textReply(404, "Not Found");
    Reply reply;
    reply.contentType = contentTypeOf(file->string());
    reply.body = std::move(bytes);
    return reply;
}

}  // namespace vx::server
