/*
 * Checks how form bodies and paths are decoded: order and repeated names are kept, and lookup by
 * name returns the first match.
 */
#include "server/FormFields.h"

#include <gtest/gtest.h>

namespace vx::server {
namespace {

TEST(FormFieldsTest, BodiesDecodeToOrderedFields) {
    struct Case {
        const char* body;
        FormFields fields;
    };
    // Splitting comes before decoding, so %26 and %3D end up as plain text inside a name or value.
    // Only the first "=" separates, and malformed escapes such as %zz stay as written.
    const Case cases[] = {
        {"", {}},
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1&&b=", {{"a", "1"}, {"b", ""}}},
        {"pl=y&pl=y", {{"pl", "y"}, {"pl", "y"}}},
        {"flag", {{"flag", ""}}},
        {"t=a+b%20c%26d%3De", {{"t", "a b c&d=e"}}},
        {"u=%C3%A9", {{"u", "\xC3\xA9"}}},
        {"bad=%zz%4", {{"bad", "%zz%4"}}},
        {"k%3D=v=w", {{"k=", "v=w"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseForm(c.body), c.fields) << c.body;
}

TEST(FormFieldsTest, FirstValueOfANameIsFound) {
    const FormFields fields{{"a", "1"}, {"a", "2"}};
    EXPECT_EQ(fieldValue(fields, "a"), "1");
    EXPECT_EQ(fieldValue(fields, "b"), std::nullopt);
}

TEST(FormFieldsTest, PathDecodingKeepsPlus) {
    EXPECT_EQ(percentDecode("/a+b%2Fc", false), "/a+b/c");
}

}  // namespace
}  // namespace vx::server
