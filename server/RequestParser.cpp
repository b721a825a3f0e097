/*
 * Turns a stream of bytes into HTTP requests as a state machine. Bytes enter one shared buffer
 * through append, or through prepare and commit, and next runs the step of the current state until
 * it wants more bytes, completes a request or fails. A header leads to a counted body, to chunks
 * or straight to a finished request; chunks cycle through size, data and end until a zero size
 * leads to the trailer. Steps move begin_ past what they have parsed, and a failure is final.
 */
#include "server/RequestParser.h"

#include "server/FormFields.h"

#include <algorithm>
#include <cstring>

namespace vx::server {
namespace {

// A chunk-size line with its extensions; real clients send a few hex digits.
constexpr std::size_t kChunkLineLimit = 1024;
constexpr std::size_t kMaxHexDigits = 15;  // keeps the size far below 2^64
// The largest 18-digit number is below 2^64, so the sum in parseField cannot overflow.
constexpr std::size_t kMaxLengthDigits = 18;

bool isTokenChar(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isTokenChar(c); });
}

// Field values: visible characters, spaces, tabs and bytes >= 0x80; no other control bytes.
bool isFieldValue(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '\t' || (c >= 0x20 && c != 0x7F);
    });
}

// Spaces are refused because they separate the parts of the request line; bytes from 0x80 up pass.
bool isTarget(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c > 0x20 && c != 0x7F;
    });
}

// Changes ASCII letters only, so comparing field names does not depend on the locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Calls `each` with every trimmed element of a comma-separated list.
template <class Each>
void forEachListItem(std::string_view list, Each&& each) {
    // Empty elements are passed on too: "a,,b" gives three calls, and an empty list gives one call
    // with an empty view.
    while (true) {
        const std::size_t comma = list.find(',');
        each(trimmed(list.substr(0, comma)));
        if (comma == std::string_view::npos) return;
        list.remove_prefix(comma + 1);
    }
}

// True when every CR is followed by LF and every LF follows a CR.
bool hasOnlyCrlf(std::string_view block) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] == '\r' && (i + 1 >= block.size() || block[i + 1] != '\n')) return false;
        if (block[i] == '\n' && (i == 0 || block[i - 1] != '\r')) return false;
    }
    return true;
}

// A header or trailer field line: "name: value".
bool splitField(std::string_view line, std::string_view& name, std::string_view& value) {
    if (line.empty() || line.front() == ' ' || line.front() == '\t') return false;  // folding is obsolete
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    name = line.substr(0, colon);
    value = trimmed(line.substr(colon + 1));
    // The name is not trimmed, so "Host : x" is refused: the space before the colon is not a token
    // character.
    return isToken(name) && isFieldValue(value);
}

}  // namespace

RequestParser::RequestParser(Limits limits) : limits_(std::move(limits)) {}

void RequestParser::append(std::string_view bytes) {
    const boost::asio::mutable_buffer room = prepare(bytes.size());
    // An empty append to a new parser has no buffer yet, and memcpy must not be given a null
    // pointer.
    if (!bytes.empty()) std::memcpy(room.data(), bytes.data(), bytes.size());
    commit(bytes.size());
}

// Makes room at the end of the buffer, trying the cheapest way first: reset the offsets when
// nothing is pending, then slide pending bytes to the front, then allocate. The buffer may move,
// so views from pending() must not be kept across this call. scanned_ counts from begin_ and stays
// right when the bytes move.
boost::asio::mutable_buffer RequestParser::prepare(std::size_t size) {
    if (begin_ == end_) begin_ = end_ = 0;
    if (capacity_ - end_ < size && begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (capacity_ - end_ < size) {
        // Any parsed bytes in front have been dropped by now, so begin_ is 0 and end_ is the
        // number of bytes to keep. Doubling keeps repeated small reads from copying each time:
        // with capacity 100, end_ 90 and size 20, the new capacity is 200.
        const std::size_t grown = std::max(capacity_ * 2, end_ + size);
        auto bigger = std::make_unique_for_overwrite<char[]>(grown);
        if (end_ > 0) std::memcpy(bigger.get(), buffer_.get(), end_);
        buffer_ = std::move(bigger);
        capacity_ = grown;
    }
    return boost::asio::buffer(buffer_.get() + end_, size);
}

void RequestParser::commit(std::size_t used) {
    end_ = std::min(end_ + used, capacity_);
}

bool RequestParser::takeContinueRequest() {
    // chunkSize is also the state between two chunks, but by then the body is no longer empty, so
    // only the wait for the first chunk counts. Buffered bytes mean the client has begun sending
    // without waiting.
    const bool bodyAwaited = state_ == State::body || state_ == State::chunkSize;
    if (continueAnswered_ || !request_.expectContinue || !bodyAwaited || !request_.body.empty() || buffered() > 0) {
        return false;
    }
    continueAnswered_ = true;
    return true;
}

RequestParser::Phase RequestParser::phase() const {
    if (state_ == State::header || state_ == State::failed) return buffered() == 0 ? Phase::idle : Phase::header;
    return Phase::body;
}

// Returns Step::failed so that a step can report an error and stop in one statement. No step
// leaves State::failed, so each later call of next gives the same error.
RequestParser::Step RequestParser::fail(unsigned status, std::string error) {
    state_ = State::failed;
    error_ = Result{Outcome::malformed, status, std::move(error)};
    return Step::failed;
}

// Clears what the previous request left behind. It runs only once a whole header has arrived;
// bodyLimit_ is not reset here because startBody sets it for each request that gets that far.
void RequestParser::startRequest() {
    request_.method.clear();
    request_.target.clear();
    request_.version = 11;
    request_.host.clear();
    request_.contentType.clear();
    request_.keepAlive = true;
    request_.expectContinue = false;
    request_.body.clear();
    contentLength_ = 0;
    haveContentLength_ = false;
    chunked_ = false;
    remaining_ = 0;
    trailerBytes_ = 0;
    continueAnswered_ = false;
}

RequestParser::Result RequestParser::next() {
    for (;;) {
        Step step = Step::failed;
        switch (state_) {
            case State::failed: return error_;
            case State::header: step = parseHeader(); break;
            case State::body:
            case State::chunkData: step = readBody(); break;
            case State::chunkEnd: step = parseChunkEnd(); break;
            case State::chunkSize: step = parseChunkSize(); break;
            case State::trailer: step = parseTrailer(); break;
        }
        switch (step) {
            case Step::more: return {};
            case Step::failed: return error_;
            // Bytes behind the finished request stay in the buffer, and the next call starts on
            // them as a new header.
            case Step::done: state_ = State::header; return Result{Outcome::request, 0, {}};
            case Step::advanced: break;
        }
    }
}

RequestParser::Step RequestParser::parseHeader() {
    // Empty lines before a request line are ignored (a request line never starts with CR).
    while (buffered() >= 2 && pending().substr(0, 2) == "\r\n") {
        begin_ += 2;
        // scanned_ is counted from begin_, so it shrinks by the two bytes just skipped.
        scanned_ = scanned_ > 2 ? scanned_ - 2 : 0;
    }
    const std::string_view data = pending();
    // The four-byte end mark may be split between two reads, so the search steps back three bytes.
    // If 10 bytes were searched and the last three were CR LF CR, it resumes at 7 and finds the
    // mark once the LF arrives.
    const std::size_t from = scanned_ >= 3 ? scanned_ - 3 : 0;
    const std::size_t end = data.find("\r\n\r\n", from);
    if (end == std::string_view::npos) {
        scanned_ = data.size();
        return data.size() > limits_.header ? fail(431, "header too large") : Step::more;
    }
    // The limit counts the blank line as well, and holds even if the whole header came in one
    // read.
    if (end + 4 > limits_.header) return fail(431, "header too large");
    startRequest();
    // The block keeps the CRLF of its last line, so the search for a line end in parseHeaderBlock
    // finds one for each field.
    const Step parsed = parseHeaderBlock(data.substr(0, end + 2));
    begin_ += end + 4;
    scanned_ = 0;
    return parsed == Step::failed ? parsed : startBody();
}

RequestParser::Step RequestParser::parseHeaderBlock(std::string_view block) {
    if (!hasOnlyCrlf(block)) return fail(400, "bare CR or LF in the header");
    std::size_t lineEnd = block.find("\r\n");
    const std::string_view line = block.substr(0, lineEnd);
    const std::size_t methodEnd = line.find(' ');
    // A missing first space is carried on as npos, so one test below covers both missing spaces.
    const std::size_t targetEnd = methodEnd == std::string_view::npos ? methodEnd : line.find(' ', methodEnd + 1);
    if (targetEnd == std::string_view::npos) return fail(400, "malformed request line");
    const std::string_view method = line.substr(0, methodEnd);
    const std::string_view target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    // The version is all that follows the second space, so a third space in the line makes it
    // malformed.
    const std::string_view version = line.substr(targetEnd + 1);
    if (!isToken(method)) return fail(400, "malformed method");
    if (!isTarget(target)) return fail(400, "malformed request target");
    // The shape is checked apart from the number: "HTTP/2.0" is well formed but unsupported and
    // gives 505, while "HTTP/2" gives 400.
    const bool versionShaped = version.size() == 8 && version.starts_with("HTTP/") && version[5] >= '0' &&
                               version[5] <= '9' && version[6] == '.' && version[7] >= '0' && version[7] <= '9';
    if (!versionShaped) return fail(400, "malformed HTTP version");
    if (version == "HTTP/1.1") {
        request_.version = 11;
    } else if (version == "HTTP/1.0") {
        request_.version = 10;
    } else {
        return fail(505, "unsupported HTTP version");
    }
    request_.method.assign(method);
    request_.target.assign(target);

    bool close = false;
    bool keepAlive = false;
    bool haveHost = false;
    for (std::size_t start = lineEnd + 2; start < block.size(); start = lineEnd + 2) {
        lineEnd = block.find("\r\n", start);
        std::string_view name;
        std::string_view value;
        if (!splitField(block.substr(start, lineEnd - start), name, value)) return fail(400, "malformed header field");
        if (iequals(name, "connection")) {
            // The flags add up over repeated Connection fields, whatever their order.
            forEachListItem(value, [&](std::string_view option) {
                close = close || iequals(option, "close");
                keepAlive = keepAlive || iequals(option, "keep-alive");
            });
        } else if (iequals(name, "host")) {
            if (haveHost) return fail(400, "more than one Host field");
            haveHost = true;
            request_.host.assign(value);
        } else if (parseField(name, value) == Step::failed) {
            return Step::failed;
        }
    }
    // Checked after the loop because the two fields may come in either order. Both together would
    // leave two answers to where the body ends, so even a Content-Length of 0 is refused beside
    // chunked.
    if (chunked_ && haveContentLength_) return fail(400, "both Content-Length and Transfer-Encoding");
    if (chunked_ && request_.version == 10) return fail(400, "Transfer-Encoding in HTTP/1.0");
    // HTTP/1.1 stays open unless told to close; HTTP/1.0 closes unless asked to keep alive. When
    // both options are given, close wins.
    request_.keepAlive = request_.version == 11 ? !close : keepAlive && !close;
    return Step::advanced;
}

RequestParser::Step RequestParser::parseField(std::string_view name, std::string_view value) {
    if (iequals(name, "content-length")) {
        if (value.empty() || value.size() > kMaxLengthDigits ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return fail(400, "malformed Content-Length");
        }
        std::uint64_t length = 0;
        for (const char c : value) length = length * 10 + static_cast<std::uint64_t>(c - '0');
        // Repeated fields are compared as numbers, so "5" and "05" agree while "5" and "6" are
        // refused.
        if (haveContentLength_ && length != contentLength_) return fail(400, "conflicting Content-Length fields");
        contentLength_ = length;
        haveContentLength_ = true;
    } else if (iequals(name, "transfer-encoding")) {
        Step step = Step::advanced;
        forEachListItem(value, [&](std::string_view coding) {
            // forEachListItem cannot be stopped early, so the remaining items are skipped to keep
            // the first error.
            if (step == Step::failed) return;
            if (!iequals(coding, "chunked")) {
                step = fail(501, "unsupported transfer coding");
            } else if (chunked_) {
                step = fail(400, "chunked applied twice");
            } else {
                chunked_ = true;
            }
        });
        return step;
    } else if (iequals(name, "expect")) {
        if (!iequals(value, "100-continue")) return fail(417, "unsupported expectation");
        request_.expectContinue = true;
    } else if (iequals(name, "content-type")) {
        // The first non-empty Content-Type wins; later ones are ignored.
        if (request_.contentType.empty()) request_.contentType.assign(value);
    }
    return Step::advanced;
}

RequestParser::Step RequestParser::startBody() {
    // Needs the target, so it runs only after the header block has been parsed.
    bodyLimit_ = limits_.bodyFor ? limits_.bodyFor(request_.target) : limits_.body;
    if (chunked_) {
        state_ = State::chunkSize;
        return Step::advanced;
    }
    // Refused before any body byte is taken, which also keeps the reserve below within the limit.
    if (contentLength_ > bodyLimit_) return fail(413, "body too large");
    // Without Content-Length or chunked the length is still 0, so the request has no body and is
    // complete.
    if (contentLength_ == 0) return Step::done;
    remaining_ = contentLength_;
    request_.body.reserve(static_cast<std::size_t>(contentLength_));
    state_ = State::body;
    return Step::advanced;
}

// Serves both a counted body and the data of one chunk. It takes what is there, up to remaining_,
// so the bytes of a following request are left alone. Only the state tells what comes next: a
// counted body is finished, a chunk still needs its CRLF.
RequestParser::Step RequestParser::readBody() {
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, buffered()));
    request_.body.append(buffer_.get() + begin_, taken);
    begin_ += taken;
    remaining_ -= taken;
    if (remaining_ > 0) return Step::more;
    if (state_ == State::body) return Step::done;
    state_ = State::chunkEnd;
    return Step::advanced;
}

RequestParser::Step RequestParser::parseChunkEnd() {
    if (buffered() < 2) return Step::more;
    if (pending().substr(0, 2) != "\r\n") return fail(400, "chunk data not followed by CRLF");
    begin_ += 2;
    state_ = State::chunkSize;
    return Step::advanced;
}

RequestParser::Step RequestParser::parseChunkSize() {
    const std::string_view data = pending();
    // Only the start of the data is searched, so a missing line end does not cost a scan of
    // everything buffered.
    const std::size_t end = data.substr(0, kChunkLineLimit + 2).find("\r\n");
    if (end == std::string_view::npos) {
        return data.size() > kChunkLineLimit ? fail(400, "chunk size line too long") : Step::more;
    }
    const std::string_view line = data.substr(0, end);
    std::size_t digits = 0;
    std::uint64_t size = 0;
    // Reads digits up to the first other character: "1a;x=1" gives 1, then 1 * 16 + 10 = 26, and
    // stops at the semicolon.
    while (digits < line.size() && hexDigit(line[digits]) >= 0) {
        size = size * 16 + static_cast<std::uint64_t>(hexDigit(line[digits]));
        if (++digits > kMaxHexDigits) return fail(400, "chunk size too long");
    }
    if (digits == 0) return fail(400, "malformed chunk size");
    // What follows the digits must be blank or start with a semicolon, so "5g" and "5 6" are
    // refused.
    const std::string_view extensions = trimmed(line.substr(digits));
    if (!extensions.empty() && (extensions.front() != ';' || !isFieldValue(extensions))) {
        return fail(400, "malformed chunk extension");
    }
    // The line is consumed only when it is complete and well formed; a partial one is read again
    // from its start on the next call.
    begin_ += end + 2;
    if (size == 0) {
        state_ = State::trailer;
        return Step::advanced;
    }
    // The limit covers all chunks together: with a limit of 100 and 90 bytes received, a chunk of
    // 11 is refused before its data is read. The sum cannot wrap, as kMaxHexDigits keeps size
    // below 2^60.
    if (request_.body.size() + size > bodyLimit_) return fail(413, "body too large");
    remaining_ = size;
    state_ = State::chunkData;
    return Step::advanced;
}

RequestParser::Step RequestParser::parseTrailer() {
    for (;;) {
        const std::string_view data = pending();
        // Lines already consumed count through trailerBytes_, which is kept between calls, so many
        // short lines cannot exceed the limit. With a limit of 16384 and 16000 bytes used, 384 are
        // left.
        const std::size_t room = limits_.header - std::min(trailerBytes_, limits_.header);
        const std::size_t end = data.substr(0, room + 2).find("\r\n");
        if (end == std::string_view::npos) {
            return data.size() > room ? fail(431, "trailer too large") : Step::more;
        }
        const std::string_view line = data.substr(0, end);
        begin_ += end + 2;
        trailerBytes_ += end + 2;
        if (trailerBytes_ > limits_.header) return fail(431, "trailer too large");
        if (line.empty()) return Step::done;
        // Trailer fields are checked and dropped: nothing here reads them.
        std::string_view name;
        std::string_view value;
        // The line was cut at the first CRLF, so a CR or LF still in it stands alone and is
        // refused, as in the header.
        if (line.find_first_of("\r\n") != std::string_view::npos || !splitField(line, name, value)) {
            return fail(400, "malformed trailer field");
        }
    }
}

}  // namespace vx::server
