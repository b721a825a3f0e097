/*
 * Writes form fields to JSON text and reads them back, expecting the same ordered list, repeated
 * names included. A separate JSON parser also has to accept the text, so a mistake shared by the
 * writer and the reader cannot pass unnoticed.
 */
#include "server/FieldsJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vx::server {
namespace {

TEST(FieldsJsonTest, AwkwardTextRoundTrips) {
    const FormFields fields{{"quote\"back\\slash", "tab\tnew\nline\x01"},
                            {"utf8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
                            {"", ""},
                            {"k", "v"},
                            {"k", "w"}};
    const std::string json = fieldsToJson(fields);
    EXPECT_TRUE(nlohmann::json::accept(json)) << json;
    EXPECT_EQ(fieldsFromJson(json), fields);
}

TEST(FieldsJsonTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct Case {
        const char* value;
        const char* stored;
    };
    // One U+FFFD (EF BF BD) is expected for each bad byte here: C0 AF gives two, ED A0 80 three.
    // The first literals are split because "b" would otherwise be read as another digit of the hex
    // escape.
    const Case cases[] = {
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC3", "\xEF\xBF\xBD"},                                  // cut-off sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
    };
    for (const Case& c : cases) {
        const std::string json = fieldsToJson({{"f", c.value}});
        ASSERT_TRUE(nlohmann::json::accept(json)) << json;
        EXPECT_EQ(fieldsFromJson(json).at(0).second, c.stored);
    }
}

}  // namespace
}  // namespace vx::server
