/*
 * Checks encodeForm against a table of forms and the exact body each must give, with fields in the
 * order given, not sorted.
 */
#include "engine/net/Form.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

struct FormCase {
    Form form;
    std::string body;
};

TEST(Form, EncodesFieldsInOrderWithFormEscaping) {
    // Other than letters, digits and *-._ each byte becomes %XX in upper case, except a space,
    // which becomes +.
    const FormCase cases[] = {
        {{}, ""},
        {{{"app_id", "42"}}, "app_id=42"},
        {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},
        {{{"name", "J\xC3\xBCrgen M"}}, "name=J%C3%BCrgen+M"},
        {{{"q", "a&b=c+d%"}}, "q=a%26b%3Dc%2Bd%25"},
        {{{"keep", "*-._"}, {"esc", "~/?#\r\n"}}, "keep=*-._&esc=%7E%2F%3F%23%0D%0A"},
        {{{"empty", ""}, {"", "x"}}, "empty=&=x"},
    };
    for (const auto& c : cases) EXPECT_EQ(encodeForm(c.form), c.body);
}

}  // namespace
}  // namespace vx
