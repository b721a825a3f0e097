// The age-dependent extras and tags of every ad request, from the age facts, and as the ad
// network receives them with the loads of the start-up.
#include <gtest/gtest.h>

#include "tests/ads/player/PlayerFixture.h"

namespace vx::test {
namespace {

struct AgeCase {
    const char* name;
    // Counted in calendar years: the test subtracts it from the current local year, so 12 becomes
    // this year minus 12. A negative value skips the whole block, leaving age, over13 and over16
    // as the player starts with them.
    int yearsOld;  // -1: no year of birth (age 0)
    bool familyApp;
    bool childDirectedApp;
    // std::nullopt means the request carries no tag at all, which is not the same as a tag set to
    // false; no row expects false.
    std::optional<bool> childDirectedTag;
    const char* underAgeOfConsent;  // the extra's value, "" when absent
    // Compared without a fallback, so a request that lacks the rating fails, while the two extras
    // around it may be absent.
    const char* rating;
    const char* designedForFamilies;
};

// GoogleTest finds this overload by the argument's namespace and prints the row's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const AgeCase& c, std::ostream* os) { *os << c.name; }

class AgePermissions : public PlayerFixture, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgePermissions, ExtrasAndTagFollowTheAge) {
    const AgeCase& c = GetParam();
    GlobalVariables& global = makeGlobal();
    global.TagForChildDirectedTreatment = c.childDirectedApp;
    // The age facts go in through the configure callback, which the fixture runs before the
    // components wake up.
    AdPlayer& player = makePlayer([&](AdPlayer& p) {
        p.familyApp = c.familyApp;
        if (c.yearsOld >= 0) {
            p.age = localCalendarYear() - c.yearsOld;
            // Both flags include their own year: 12 gives false and false, 13 gives true and
            // false, 16 gives true and true.
            p.over13 = c.yearsOld > 12;
            p.over16 = c.yearsOld > 15;
        }
    });
    sdk::AdRequestBuilder builder;
    const sdk::AdRequest request = player.setAgePermissions(builder).build();
    EXPECT_EQ(request.childDirected, c.childDirectedTag);
    EXPECT_EQ(request.extra("tag_for_under_age_of_consent").value_or(""), c.underAgeOfConsent);
    EXPECT_EQ(request.extra("max_ad_content_rating"), c.rating);
    EXPECT_EQ(request.extra("is_designed_for_families").value_or(""), c.designedForFamilies);
}

// The rows sit on both sides of each change: the tag ends between 12 and 13, the consent extra
// runs from 13 to 15, and the rating goes from T to MA between 17 and 18. The app's child-directed
// mode sets the tag even at 40, but leaves the rating at MA.
INSTANTIATE_TEST_SUITE_P(
    Ages, AgePermissions,
    ::testing::Values(AgeCase{"Six", 6, false, false, true, "", "G", ""},
                      AgeCase{"Eleven", 11, false, false, true, "", "PG", ""},
                      AgeCase{"Twelve", 12, false, false, true, "", "T", ""},
                      AgeCase{"Thirteen", 13, false, false, std::nullopt, "true", "T", ""},
                      AgeCase{"Fifteen", 15, false, false, std::nullopt, "true", "T", ""},
                      AgeCase{"Sixteen", 16, false, false, std::nullopt, "", "T", ""},
                      AgeCase{"Seventeen", 17, false, false, std::nullopt, "", "T", ""},
                      AgeCase{"Eighteen", 18, false, false, std::nullopt, "", "MA", ""},
                      AgeCase{"NoYearOfBirth", -1, false, false, std::nullopt, "", "MA", ""},
                      AgeCase{"ChildDirectedApp", 40, false, true, true, "", "MA", ""},
                      AgeCase{"FamilyApp", 30, true, false, std::nullopt, "", "MA", "true"}),
    [](const ::testing::TestParamInfo<AgeCase>& info) { return std::string(info.param.name); });

// The loads of the start-up carry the extras to the ad network: a minor, an adult, and an app
// in child-directed mode.
TEST_F(PlayerFixture, TheNetworkSeesTheExtrasOfAMinorAnAdultAndChildDirectedMode) {
    struct Case {
        const char* name;
        int yearsOld;
        bool childDirected;
        // Text here, not a bool, because the value is read back from the request as the server
        // received it.
        std::optional<std::string> tag;
        std::optional<std::string> underAge;
        const char* rating;
    };
    const Case cases[] = {{"minor", 14, false, std::nullopt, "true", "T"},
                          {"adult", 30, false, std::nullopt, std::nullopt, "MA"},
                          {"child-directed", 4, true, "true", std::nullopt, "G"}};
    for (const Case& c : cases) {
        // The year of birth reaches the player through the global object this time. It is not 0,
        // so the start-up has no birth year to wait for.
        GlobalVariables& global = makeGlobal(true, localCalendarYear() - c.yearsOld);
        global.TagForChildDirectedTreatment = c.childDirected;
        AdPlayer& player = makePlayer();
        ASSERT_TRUE(startedUp([&] { return interstitialLoaded(); })) << c.name;
        const auto loads = received("/adnetwork/load");
        ASSERT_FALSE(loads.empty());
        // The newest load is the one to look at, since earlier entries may come from the cases
        // before.
        const server::Event& last = loads.back();
        EXPECT_EQ(field(last, "child_directed"), c.tag) << c.name;
        EXPECT_EQ(field(last, "extra:tag_for_under_age_of_consent"), c.underAge) << c.name;
        EXPECT_EQ(field(last, "extra:max_ad_content_rating"), c.rating) << c.name;
        // The old player has to go before the next case: a second player removes itself while a
        // first one lives.
        w_->destroy(&player.object());
        w_->destroy(&global.object());
        w_.runFrames(1);
    }
}

}  // namespace
}  // namespace vx::test
