#pragma once
// UTF-8 checks for text the server stores: anything that is not valid UTF-8 (stray bytes,
// overlong forms, surrogates, code points past U+10FFFF) becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace vx::server {

// Length of the valid UTF-8 sequence starting at `at` (1 for ASCII), or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

bool isValidUtf8(std::string_view text);

// `text` with every invalid sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace vx::server
