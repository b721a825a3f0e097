/*
 * Runs one input through two fresh parsers, once in a single piece and once split up, and reports
 * the first rule that breaks. Each run feeds bytes through prepare and commit, then calls next
 * until the parser wants more or refuses, writing every result into a Transcript. The two
 * transcripts must match, so a parser whose answer depends on where reads end is caught.
 */
#include "RequestParserFuzz.h"

#include "server/RequestParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

namespace vx::server::test {
namespace {

constexpr std::size_t kReadSize = 4096;

// What a parser made of an input, in a form two runs can be compared by.
struct Transcript {
    std::string text;
    std::string broken;  // a check that failed
};

void check(Transcript& transcript, bool holds, const std::string& what) {
    // Keeps the first failure only, as later ones are often its consequence.
    if (!holds && transcript.broken.empty()) transcript.broken = what;
}

// Piece sizes chosen by the input's own bytes, so the fuzzer controls the splitting too.
std::size_t pieceSize(std::string_view input, std::size_t at) {
    static constexpr std::size_t kSizes[] = {1, 2, 3, 7, 64, 1000, kReadSize};
    // For a 10-byte input at offset 0 the index is 7; if that byte is 'G' (71), 71 % 7 = 1 picks a
    // size of 2. The same input is therefore split the same way each time.
    const auto byte = input.empty() ? 0u : static_cast<unsigned char>(input[(at * 31 + 7) % input.size()]);
    return kSizes[byte % std::size(kSizes)];
}

Transcript run(std::string_view input, bool whole) {
    RequestParser parser(RequestParser::Limits{kFuzzHeaderLimit, kFuzzBodyLimit, {}});
    Transcript transcript;
    std::size_t fed = 0;
    bool failed = false;
    int requests = 0;
    auto drain = [&] {
        for (;;) {
            const RequestParser::Result result = parser.next();
            // The bound is 2 * (2048 + 2 * 4096) = 20480 bytes. The whole run is exempt because it
            // asks prepare for the entire input at once.
            check(transcript, parser.capacity() <= 2 * (kFuzzHeaderLimit + 2 * kReadSize) || whole,
                  "buffer grew to " + std::to_string(parser.capacity()) + " bytes");
            if (result.outcome == RequestParser::Outcome::needMore) return;
            if (result.outcome == RequestParser::Outcome::malformed) {
                const unsigned status = result.status;
                check(transcript,
                      status == 400 || status == 413 || status == 417 || status == 431 || status == 501 ||
                          status == 505,
                      "refusal with status " + std::to_string(status));
                check(transcript, !result.error.empty(), "refusal without a reason");
                transcript.text += "refused " + std::to_string(status) + "\n";
                // Ends the feeding loop too, so both runs stop at the refusal however many bytes
                // are left.
                failed = true;
                return;
            }
            const HttpRequest& request = parser.request();
            ++requests;
            check(transcript, request.body.size() <= kFuzzBodyLimit, "body past its limit");
            check(transcript, !request.method.empty() && !request.target.empty(), "request without method or target");
            check(transcript, request.version == 10 || request.version == 11, "request of another version");
            // The body's length goes before the body, so line breaks inside a body cannot pass for
            // the start of another entry.
            transcript.text += request.method + " " + request.target + " " + std::to_string(request.version) +
                               (request.keepAlive ? " keep-alive " : " close ") + std::to_string(request.body.size()) +
                               ":" + request.body + "\n";
        }
    };
    while (fed < input.size() && !failed) {
        const std::size_t piece = whole ? input.size() : std::min({pieceSize(input, fed), kReadSize, input.size() - fed});
        // Offers a full read's room even for a one-byte piece, as a socket read would; commit then
        // says how much was used.
        const boost::asio::mutable_buffer room = parser.prepare(whole ? piece : kReadSize);
        std::memcpy(room.data(), input.data() + fed, piece);
        parser.commit(piece);
        fed += piece;
        drain();
    }
    // The shortest request, "G / HTTP/1.1" with its two line ends, takes 16 bytes, so 40 bytes
    // allow at most 40 / 16 + 1 = 3. A parser that yields requests without consuming input fails
    // here.
    check(transcript, requests <= static_cast<int>(input.size() / 16) + 1, "more requests than the input holds");
    if (!failed) transcript.text += "waiting\n";
    return transcript;
}

}  // namespace

std::string fuzzRequestParser(std::string_view input) {
    try {
        const Transcript whole = run(input, true);
        const Transcript pieces = run(input, false);
        if (!whole.broken.empty()) return whole.broken;
        if (!pieces.broken.empty()) return pieces.broken;
        if (whole.text != pieces.text) return "whole input gave\n" + whole.text + "pieces gave\n" + pieces.text;
        return {};
    } catch (const std::exception& error) {
        return std::string("exception: ") + error.what();
    }
}

}  // namespace vx::server::test
