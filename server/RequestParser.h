#pragma once
// HTTP/1.1 request parsing from bytes, without a socket: a connection appends what it read and
// asks for the next complete request. Unparsed bytes (a partial request or the start of a
// pipelined one) stay buffered for the next call. Tests and fuzzers drive it directly.
#include <boost/beast/http.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx::server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

class RequestParser {
public:
    enum class Outcome { needMore, request, malformed };

    struct Result {
        Outcome outcome = Outcome::needMore;
        HttpRequest request;  // set when outcome is request
        std::string error;    // set when outcome is malformed
    };

    // Limits keep one client from holding unbounded memory; exceeding them is "malformed".
    static constexpr std::size_t kHeaderLimit = 16 * 1024;
    static constexpr std::size_t kBodyLimit = 1024 * 1024;

    void append(std::string_view bytes);
    // Reading straight into the parser's buffer: `prepare` gives room for up to `size` bytes,
    // `commit` keeps the `used` bytes that arrived there.
    boost::asio::mutable_buffer prepare(std::size_t size);
    void commit(std::size_t used);
    Result next();
    // True once per request whose header asked "Expect: 100-continue" and whose body has not
    // arrived yet: the connection should answer "100 Continue" so the client sends it at once.
    bool takeContinueRequest();
    std::size_t buffered() const { return pending_.size(); }

private:
    void resetParser();

    std::string pending_;
    std::size_t prepared_ = 0;
    bool continueAnswered_ = false;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
};

}  // namespace vx::server
