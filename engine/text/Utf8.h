#pragma once
// UTF-8 decoding for the shaper: malformed input never stops a line, it shows as U+FFFD.
#include <cstddef>
#include <string_view>

namespace vx {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at pos and moves pos past it (at least one byte).
char32_t decodeUtf8(std::string_view text, size_t& pos);

}  // namespace vx
