// The request parser under its fuzz target (RequestParserFuzz.h): the stored corpus, inputs of
// every size class up to far past the limits (fields, targets, bodies, chunks, chunk extensions
// and trailers), then a fixed number of seeded mutations, so a failure is reproduced exactly.
#include "RequestParserFuzz.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "tests/support/TempDir.h"

namespace vx::server::test {
namespace {

// VX_SOURCE_DIR has to be defined by the build as a string literal. A missing folder makes
// directory_iterator throw, which fails the calling test.
std::vector<std::string> corpus() {
    std::vector<std::string> inputs;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VX_SOURCE_DIR) / "tests/server/corpus/request_parser")) {
        inputs.push_back(vx::test::readFile(entry.path()));
    }
    return inputs;
}

// The input, printable and short enough for a failure message.
std::string shown(const std::string& input) {
    std::string out;
    // Inputs here can pass 1 MiB, so only the first 400 bytes are escaped and the full size is
    // added at the end.
    for (const char c : input.substr(0, 400)) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            out += "\\x" + std::to_string(static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    if (input.size() > 400) out += "... (" + std::to_string(input.size()) + " bytes)";
    return out;
}

// `piece` repeated until the text is at least `size` bytes long.
std::string repeated(const std::string& piece, std::size_t size) {
    // With "A: b\r\n" (6 bytes) and a size of 2047 this gives 342 copies, 2052 bytes. Size 0 gives
    // an empty text; an empty piece with any other size would loop forever.
    std::string text;
    while (text.size() < size) text += piece;
    return text;
}

std::string hex(std::size_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // A do-while, so that 0 becomes "0" and not an empty chunk size. 4097 yields the digits 1, 0,
    // 0, 1 from the right, each put in front: "1001".
    do {
        out.insert(out.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value > 0);
    return out;
}

TEST(RequestParserFuzzTest, CorpusIsParsedSoundly) {
    const std::vector<std::string> inputs = corpus();
    // Without this an emptied corpus folder would let the loop below pass with nothing tested.
    ASSERT_GE(inputs.size(), 10u);
    for (const std::string& input : inputs) EXPECT_EQ(fuzzRequestParser(input), "") << shown(input);
}

TEST(RequestParserFuzzTest, EverySizeClassUpToFarPastTheLimitsIsParsedSoundly) {
    // Each limit is tried one byte below, exactly at and one byte above, as off-by-one errors show
    // there; the last two sizes are far past both.
    const std::size_t sizes[] = {0,
                                 1,
                                 kFuzzHeaderLimit - 1,
                                 kFuzzHeaderLimit,
                                 kFuzzHeaderLimit + 1,
                                 kFuzzBodyLimit - 1,
                                 kFuzzBodyLimit,
                                 kFuzzBodyLimit + 1,
                                 64 * 1024,
                                 1024 * 1024};
    for (const std::size_t size : sizes) {
        const std::string run(size, 'a');
        // Each input stretches one part of a request and leaves the rest small. No status is
        // expected, since a refusal is as good as a request while the target's checks hold. At
        // size 0 the single-chunk input turns into "0", a blank line and a second "0": the first
        // ends the body, and the rest is read as the start of another request.
        const std::string inputs[] = {
            "GET / HTTP/1.1\r\nX-Field: " + run + "\r\n\r\n",
            "GET /" + run + " HTTP/1.1\r\n\r\n",
            "GET / HTTP/1.1\r\n" + repeated("A: b\r\n", size) + "\r\n",
            "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n" + run,
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + hex(size) + "\r\n" + run + "\r\n0\r\n\r\n",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1;" + run + "\r\na\r\n0\r\n\r\n",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\nX-Trailer: " + run + "\r\n\r\n",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + repeated("T: v\r\n", size) + "\r\n",
            repeated("\r\n", size) + "GET / HTTP/1.1\r\n\r\n",
        };
        for (const std::string& input : inputs) {
            EXPECT_EQ(fuzzRequestParser(input), "") << size << ": " << shown(input);
        }
    }
}

// Each round applies one to four edits (byte changes, tokens of the protocol, cuts, copies,
// splices of two inputs, long runs) to an input of the corpus or to an earlier mutant.
TEST(RequestParserFuzzTest, MutatedInputsAreParsedSoundly) {
    const char* rounds = std::getenv("VX_FUZZ_ROUNDS");
    // Text that is not a number makes atoi return 0, and then no round runs.
    const int roundCount = rounds ? std::atoi(rounds) : 100000;
    const std::vector<std::string> seeds = corpus();
    // The NUL token is built by count because a plain literal would end at its first zero byte.
    const std::string tokens[] = {"\r\n",
                                  "\r\n\r\n",
                                  ":",
                                  " ",
                                  ";",
                                  "\n",
                                  "\r",
                                  std::string(1, '\0'),
                                  "chunked",
                                  "Transfer-Encoding: chunked\r\n",
                                  "Content-Length: ",
                                  "Content-Length: 99999999999999999999\r\n",
                                  "0\r\n\r\n",
                                  "HTTP/1.1",
                                  "Expect: 100-continue\r\n",
                                  "Connection: close\r\n",
                                  "Host: h\r\n",
                                  "ffffffff",
                                  "%00"};
    std::mt19937 random(20240601);
    // Returns 0 to n - 1, and 0 for n == 0 to avoid dividing by zero. The remainder is used
    // because the standard fixes what mt19937 produces but not what its distributions make of it.
    auto below = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
    std::vector<std::string> pool = seeds;
    for (int round = 0; round < roundCount; ++round) {
        std::string input = pool[below(pool.size())];
        const int edits = 1 + static_cast<int>(below(4));
        for (int edit = 0; edit < edits; ++edit) {
            // Drawn again for every edit, as the length changes. It may equal the size, which
            // insert accepts as an append and erase as removing nothing.
            const std::size_t at = below(input.size() + 1);
            switch (below(7)) {
                case 0:
                    if (!input.empty()) input[below(input.size())] = static_cast<char>(random());
                    break;
                case 1: input.insert(at, tokens[below(std::size(tokens))]); break;
                case 2: input.erase(at, below(64)); break;
                case 3: input.insert(at, input.substr(below(input.size() + 1), below(128))); break;
                case 4: {
                    const std::string& other = seeds[below(seeds.size())];
                    // Joins the head of this input to the tail of an untouched seed; either part
                    // may be empty.
                    input = input.substr(0, at) + other.substr(below(other.size() + 1));
                    break;
                }
                // Runs of up to 2999 bytes can cross the 2048-byte header limit, and one in fifty
                // is 70000 bytes, far past the body limit as well.
                case 5: input.insert(at, below(50) == 0 ? 70000 : below(3000), static_cast<char>(random())); break;
                case 6: input.insert(at, std::to_string(random())); break;
            }
        }
        const std::string broken = fuzzRequestParser(input);
        ASSERT_EQ(broken, "") << "round " << round << ": " << shown(input);
        // Mutants replace random pool entries, so edits pile up over the rounds. The size cap
        // keeps the long runs above from making every later input slower.
        if (input.size() < 8192) pool[below(pool.size())] = input;
        // While the pool is below 256 entries the mutant is also appended, so it may be there
        // twice; from then on mutants only replace.
        if (pool.size() < 256 && input.size() < 8192) pool.push_back(input);
    }
}

}  // namespace
}  // namespace vx::server::test
