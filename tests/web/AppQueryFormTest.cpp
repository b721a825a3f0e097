/*
 * Checks, by a table of query strings, which pieces appQueryForm turns into form fields and in
 * what order.
 */
#include "web/AppQueryForm.h"

#include <gtest/gtest.h>

namespace VorlaneWeb {
namespace {

struct Case {
    const char* query;
    const char* skip;
    vx::Form fields;
};

TEST(AppQueryFormTest, PiecesBecomeFields) {
    const Case cases[] = {
        {"a=1&&b=2=3", "", {{"a", "1"}, {"b", "2"}}},
        {"own_apps=&app_ver=1.0", "", {{"own_apps", ""}, {"app_ver", "1.0"}}},
        {"own_apps=&app_ver=1.0", "own_apps", {{"app_ver", "1.0"}}},
        {"=nameless&noequals&c=3&", "", {{"c", "3"}}},
        {"", "", {}},
    };
    // A value ends at a second equals sign, so "b=2=3" gives 2. Pieces without a name or an equals
    // sign are dropped, but an empty value is kept.
    for (const Case& c : cases) EXPECT_EQ(appQueryForm(c.query, c.skip), c.fields) << c.query;
}

}  // namespace
}  // namespace VorlaneWeb
