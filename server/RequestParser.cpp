#include "server/RequestParser.h"

namespace vx::server {

namespace http = boost::beast::http;

void RequestParser::append(std::string_view bytes) {
    pending_.append(bytes);
}

boost::asio::mutable_buffer RequestParser::prepare(std::size_t size) {
    prepared_ = pending_.size();
    pending_.resize(prepared_ + size);
    return boost::asio::buffer(pending_.data() + prepared_, size);
}

void RequestParser::commit(std::size_t used) {
    pending_.resize(prepared_ + used);
}

bool RequestParser::takeContinueRequest() {
    if (!parser_ || continueAnswered_ || !parser_->is_header_done() || parser_->is_done()) return false;
    const auto expect = parser_->get()[http::field::expect];
    if (!boost::beast::iequals(expect, "100-continue")) return false;
    continueAnswered_ = true;
    return true;
}

void RequestParser::resetParser() {
    continueAnswered_ = false;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kHeaderLimit));
    parser_->body_limit(kBodyLimit);
    parser_->eager(true);
}

RequestParser::Result RequestParser::next() {
    if (!parser_) resetParser();
    Result result;
    // The parser consumes whole header blocks only, so feed it the whole buffer each time and
    // drop what it took.
    while (!pending_.empty() && !parser_->is_done()) {
        boost::beast::error_code ec;
        const std::size_t used = parser_->put(boost::asio::buffer(pending_.data(), pending_.size()), ec);
        pending_.erase(0, used);
        if (ec == http::error::need_more) {
            if (pending_.size() > kHeaderLimit + kBodyLimit) {
                result.outcome = Outcome::malformed;
                result.error = "request too large";
                return result;
            }
            break;
        }
        if (ec) {
            result.outcome = Outcome::malformed;
            result.error = ec.message();
            return result;
        }
        if (used == 0) break;
    }
    if (!parser_->is_done()) return result;
    result.request = parser_->release();
    parser_.reset();
    if (result.request.version() != 10 && result.request.version() != 11) {
        result.outcome = Outcome::malformed;
        result.error = "unsupported HTTP version";
        return result;
    }
    result.outcome = Outcome::request;
    return result;
}

}  // namespace vx::server
