/*
 * Decodes one code point from the start of each byte string and checks the value returned and how
 * far the position moved.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

struct DecodeCase {
    std::string bytes;
    char32_t expected;
    // For bad input this is how far a caller skips: a complete but invalid sequence goes whole, a
    // broken one by its first byte.
    size_t consumed;
};

TEST(Utf8Test, DecodesOneCodePointAndAdvances) {
    const DecodeCase cases[] = {
        {"A", U'A', 1},
        {"\xD0\x96", U'Ж', 2},
        {"\xE3\x81\x82", U'あ', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xFF", kReplacementCharacter, 1},          // not a lead byte
        {"\xC0\x80", kReplacementCharacter, 2},      // overlong NUL
        {"\xED\xA0\x80", kReplacementCharacter, 3},  // surrogate
        {"\xE3\x81", kReplacementCharacter, 1},      // cut short
        {"\xE3" "A", kReplacementCharacter, 1},      // continuation missing
    };
    for (const DecodeCase& c : cases) {
        size_t pos = 0;
        EXPECT_EQ(decodeUtf8(c.bytes, pos), c.expected) << c.bytes;
        EXPECT_EQ(pos, c.consumed) << c.bytes;
    }
}

}  // namespace
}  // namespace vx
