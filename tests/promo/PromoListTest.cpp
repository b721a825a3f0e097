/*
 * Checks how a comma-separated promotion reply becomes a period and a list of names, and how such
 * a list becomes a weighted pick list. The weighting works by repetition: a name stands in the
 * pick list as often as its weight, so a uniform draw over the lines favours the earlier names.
 * The last test confirms this with a seeded random generator.
 */
#include "promo/PromoList.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/random/Random.h"

namespace vx::test {
namespace {

TEST(PromoList, RepliesParseToPeriodAndNamesOrNothing) {
    struct Case {
        const char* reply;
        std::optional<int> period;
        std::vector<std::string> names;
    };
    // Empty names between or after commas are dropped. A reply without a leading number, or with a
    // number but no names, gives no list at all.
    const Case cases[] = {
        {"600,com.a,com.b", 600, {"com.a", "com.b"}},
        {"30,com.a,,com.b,", 30, {"com.a", "com.b"}},
        {"5,com.a", 5, {"com.a"}},
        {"", std::nullopt, {}},
        {"com.a,com.b", std::nullopt, {}},
        {"600", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<PromoList> list = parsePromoList(c.reply);
        // Both sides must agree on having a value before the loop goes on, which is what makes
        // reading *c.period valid below.
        ASSERT_EQ(list.has_value(), c.period.has_value()) << c.reply;
        if (!list) continue;
        EXPECT_EQ(list->period, *c.period) << c.reply;
        EXPECT_EQ(list->names, c.names) << c.reply;
    }
}

TEST(PromoList, WeightsFallByOneFromTenAndStopAfterTheTenthEntry) {
    struct Case {
        size_t entries;
        size_t lines;
    };
    // Three entries give 10 + 9 + 8 = 27 lines and ten give 10 + 9 + ... + 1 = 55. Fourteen also
    // give 55, because the last four get none.
    for (const Case c : {Case{1, 10}, Case{3, 27}, Case{10, 55}, Case{14, 55}}) {
        std::vector<std::string> names;
        for (size_t i = 0; i < c.entries; ++i) names.push_back("app" + std::to_string(i));
        const std::vector<std::string> picks = weightedPickList(names);
        EXPECT_EQ(picks.size(), c.lines) << c.entries;
        for (size_t i = 0; i < c.entries; ++i)
            EXPECT_EQ(std::count(picks.begin(), picks.end(), names[i]), i < 10 ? 10 - static_cast<long>(i) : 0)
                << c.entries << " entries, entry " << i;
    }
}

TEST(PromoList, ASeededDrawFavoursTheFirstEntriesAsTheWeightsSay) {
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    const std::vector<std::string> picks = weightedPickList(names);
    Random random(7);
    std::map<std::string, int> drawn;
    constexpr int kDraws = 34000;
    // The upper end has to be exclusive, as the size of 34 is not a valid index. With 34000 draws
    // the expected counts are 10000, 9000, 8000 and 7000, each within 340.
    for (int i = 0; i < kDraws; ++i) ++drawn[picks[static_cast<size_t>(random.range(0, static_cast<int>(picks.size())))]];
    // Weights 10, 9, 8, 7 of 34.
    const double expected[] = {10, 9, 8, 7};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_NEAR(drawn[names[i]], kDraws * expected[i] / 34, kDraws * 0.01) << names[i];
}

}  // namespace
}  // namespace vx::test
