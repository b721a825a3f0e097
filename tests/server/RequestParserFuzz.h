#pragma once
// The request parser's fuzz target, shared by the test suite (corpus, size classes and a fixed
// number of mutations) and by the libFuzzer build in fuzz/. It feeds one input to a parser the
// way a connection does (reads of at most 4 KiB, `next` until it wants more) in pieces the input
// itself chooses, and checks what must hold for any input.
#include <string>
#include <string_view>

namespace vx::server::test {

// The limits the target's parser runs with (small, so inputs reach past them cheaply).
inline constexpr std::size_t kFuzzHeaderLimit = 2048;
inline constexpr std::size_t kFuzzBodyLimit = 4096;

// "" when every check held, else what broke. Checks: nothing throws; the buffered bytes stay
// within the header limit plus two reads; no body passes its limit; every refusal has a 4xx/5xx
// status of the parser's; and the outcome (each request's method, target, body and keep-alive,
// then the refusal or the wait for more) is the same whether the input arrives whole or in
// pieces.
std::string fuzzRequestParser(std::string_view input);

}  // namespace vx::server::test
