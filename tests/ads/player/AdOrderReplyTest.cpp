// The server's order replies as the ad player reads them: the order of 30 entries, the
// switch-off token of the start-up reply and the gap of the show-time reply.
#include "ads/player/AdOrderReply.h"

#include <gtest/gtest.h>

namespace vx::adorder {
namespace {

struct ReplyCase {
    const char* name;
    const char* reply;
    std::vector<std::string> head;  // the first entries; every later one is ""
    std::optional<int> gap;         // of the show-time reading
    bool dontGetPrioList;           // of the start-up reading
};

// GoogleTest finds this through the namespace of ReplyCase and prints the name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class OrderReply : public ::testing::TestWithParam<ReplyCase> {};

// Fills the list up with empty strings, which is how the parsers mark positions the reply did not
// name.
std::vector<std::string> padded(std::vector<std::string> head) {
    head.resize(kOrderSize);
    return head;
}

// Tokens are split at commas and nothing else: spaces, line breaks and even the switch-off token
// stay in the order. The gap is read from the first entry alone, whatever stands before its colon:
// "wait:60" and "admobinterstitial:30" give 60 and 30. Without a colon there is no gap, while a
// colon followed by no number gives 0.
TEST_P(OrderReply, ShowTimeReadingKeepsEveryTokenAsItStands) {
    const ReplyCase& c = GetParam();
    const std::vector<std::string> order = parseShowTimeReply(c.reply);
    EXPECT_EQ(order, padded(c.head));
    EXPECT_EQ(gapOf(order[0]), c.gap);
}

// The switch-off text counts anywhere inside a token. That token is emptied but keeps its place,
// so "DONTgetPrioList,adxinterstitial" becomes "" followed by "adxinterstitial", and the later
// entries do not move up.
TEST_P(OrderReply, StartUpReadingDropsTheSwitchOffToken) {
    const ReplyCase& c = GetParam();
    const StartupReply startup = parseStartupReply(c.reply);
    EXPECT_EQ(startup.dontGetPrioList, c.dontGetPrioList);
    std::vector<std::string> expected = padded(c.head);
    for (std::string& token : expected)
        if (token.find("DONTgetPrioList") != std::string::npos) token.clear();
    EXPECT_EQ(startup.order, expected);
}

const std::vector<std::string> k29(29, "x");

// The names double as test names, so they must be unique and made of letters and digits, without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Replies, OrderReply,
    ::testing::Values(
        ReplyCase{"Normal", "adxinterstitial,admobinterstitial", {"adxinterstitial", "admobinterstitial"}, std::nullopt, false},
        ReplyCase{"Empty", "", {}, std::nullopt, false},
        ReplyCase{"Junk", "<html>\n<b>oops</b>", {"<html>\n<b>oops</b>"}, std::nullopt, false},
        ReplyCase{"NoTrimming", " admobinterstitial, adxinterstitial", {" admobinterstitial", " adxinterstitial"}, std::nullopt, false},
        ReplyCase{"EmptyPositions", "admobinterstitial,,vorlaneinterstitial,", {"admobinterstitial", "", "vorlaneinterstitial", ""}, std::nullopt, false},
        ReplyCase{"GapToken", "wait:60,admobinterstitial", {"wait:60", "admobinterstitial"}, 60, false},
        ReplyCase{"GapOnASlotToken", "admobinterstitial:30,adxinterstitial", {"admobinterstitial:30", "adxinterstitial"}, 30, false},
        ReplyCase{"GapThatIsNoNumber", "wait:soon,admobinterstitial", {"wait:soon", "admobinterstitial"}, 0, false},
        ReplyCase{"NegativeGap", "wait:-5,admobinterstitial", {"wait:-5", "admobinterstitial"}, -5, false},
        ReplyCase{"SwitchOff", "DONTgetPrioList,adxinterstitial", {"DONTgetPrioList", "adxinterstitial"}, std::nullopt, true},
        ReplyCase{"SwitchOffInsideAToken", "xDONTgetPrioListx,adxinterstitial", {"xDONTgetPrioListx", "adxinterstitial"}, std::nullopt, true}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The order has a fixed length of 30, so two tokens leave 30 - 2 = 28 empty entries.
TEST(OrderReplyTest, TwoTokensAreFollowedByTwentyEightEmptyEntries) {
    const std::vector<std::string> order = parseShowTimeReply("adxinterstitial,admobinterstitial");
    ASSERT_EQ(order.size(), 30u);
    EXPECT_EQ(std::count(order.begin(), order.end(), ""), 28);
}

// The reply holds t0 to t39 and the switch-off token as its 41st entry. The order ends at t29, but
// the start-up reading searches the whole reply for the switch.
TEST(OrderReplyTest, TokensPastThirtyAreDropped) {
    std::string reply;
    for (int i = 0; i < 40; ++i) reply += (i ? "," : "") + std::string("t") + std::to_string(i);
    const std::vector<std::string> order = parseShowTimeReply(reply + ",DONTgetPrioList");
    ASSERT_EQ(order.size(), 30u);
    EXPECT_EQ(order[29], "t29");
    EXPECT_TRUE(parseStartupReply(reply + ",DONTgetPrioList").dontGetPrioList) << "still read past the end";
}

// Blanks around the number and a leading sign are accepted, but the rest must be a whole number:
// "6o" and "1.5" give 0 instead of their leading digits. A value too large for an int, such as
// 99999999999, gives 0 as well, so a caller cannot tell an unreadable text from a real zero.
TEST(OrderReplyTest, SecondsAsTheServerWritesThem) {
    struct Case {
        const char* text;
        int seconds;
    };
    for (const Case& c : {Case{"60", 60}, Case{" 60\n", 60}, Case{"+7", 7}, Case{"-3", -3}, Case{"", 0}, Case{"6o", 0},
                          Case{"99999999999", 0}, Case{"1.5", 0}})
        EXPECT_EQ(parseSeconds(c.text), c.seconds) << '"' << c.text << '"';
}

// Has the same fixed length as a parsed reply, with the one slot first and 29 empty entries after
// it, so it can stand in wherever such an order is read.
TEST(OrderReplyTest, TheAgeVerificationOrderHoldsOnlyTheInHouseSlot) {
    EXPECT_EQ(houseOnlyOrder(), padded({"vorlaneinterstitial"}));
}

}  // namespace
}  // namespace vx::adorder
