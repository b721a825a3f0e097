#pragma once
// HTTP/1.0 and 1.1 request parsing from bytes, without a socket: a connection appends what it
// read and asks for the next complete request. Unparsed bytes (a partial request or the start of
// a pipelined one) stay buffered for the next call. Everything is bounded: the header block (and
// a chunked body's trailer) by `Limits::header`, the body by the limit chosen for the request's
// target, so a client holds at most about header + body + one read of memory. Anything the parser
// refuses is an error with its HTTP status; the parser itself never throws on input. Tests and
// the fuzz harness drive it directly.
#include "server/HttpRequest.h"

#include <boost/asio/buffer.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vx::server {

class RequestParser {
public:
    struct Limits {
        std::size_t header = 16 * 1024;  // request line and fields; also a chunked body's trailer
        std::size_t body = 64 * 1024;    // body limit when `bodyFor` is not set
        // The body limit of one request from its target, asked once its header is complete.
        std::function<std::size_t(std::string_view target)> bodyFor;
    };

    enum class Outcome { needMore, request, malformed };
    // What the buffered bytes belong to: nothing yet, a header still arriving, or a body.
    enum class Phase { idle, header, body };

    struct Result {
        Outcome outcome = Outcome::needMore;
        unsigned status = 0;  // when malformed: 400, 413, 417, 431, 501 or 505
        std::string error;    // when malformed: what was wrong
    };

    RequestParser() : RequestParser(Limits{}) {}
    explicit RequestParser(Limits limits);

    void append(std::string_view bytes);
    // Reading straight into the parser's buffer: `prepare` gives room for up to `size` bytes,
    // `commit` keeps the `used` bytes that arrived there.
    boost::asio::mutable_buffer prepare(std::size_t size);
    void commit(std::size_t used);

    Result next();
    // The request of the last `request` outcome, valid until the next call of `next`.
    const HttpRequest& request() const { return request_; }
    // True once per request whose header asked "Expect: 100-continue" and whose body has not
    // arrived yet: the connection should answer "100 Continue" so the client sends it at once.
    bool takeContinueRequest();
    Phase phase() const;
    std::size_t buffered() const { return end_ - begin_; }
    std::size_t capacity() const { return capacity_; }

private:
    enum class State { header, body, chunkSize, chunkData, chunkEnd, trailer, failed };
    // What one step of parsing did: wants more bytes, moved to another state, finished the
    // request, or failed (the error is in `error_`).
    enum class Step { more, advanced, done, failed };

    Step fail(unsigned status, std::string error);
    Step parseHeader();
    Step parseHeaderBlock(std::string_view block);
    Step parseField(std::string_view name, std::string_view value);
    Step startBody();
    Step readBody();
    Step parseChunkSize();
    Step parseChunkEnd();
    Step parseTrailer();
    void startRequest();
    std::string_view pending() const { return {buffer_.get() + begin_, end_ - begin_}; }

    Limits limits_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;     // first unparsed byte
    std::size_t end_ = 0;       // end of the received bytes
    std::size_t scanned_ = 0;   // bytes of the pending header already searched for its end
    State state_ = State::header;
    Result error_;
    HttpRequest request_;
    std::uint64_t contentLength_ = 0;
    bool haveContentLength_ = false;
    bool chunked_ = false;
    std::uint64_t remaining_ = 0;  // body or chunk bytes still to come
    std::size_t bodyLimit_ = 0;
    std::size_t trailerBytes_ = 0;
    bool continueAnswered_ = false;
};

}  // namespace vx::server
