#pragma once
// The server's slot order as the ad player reads it: tokens separated by "," (no trimming),
// token j into position j of an order of exactly kOrderSize entries, "" after the last token.
// Tokens past kOrderSize do not fit and are dropped. A show-time reply's first token may carry
// the gap before the next advertisement as name + ":" + seconds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::adorder {

inline constexpr int kOrderSize = 30;

std::vector<std::string> emptyOrder();
// The age-verification order: "vorlaneinterstitial" alone.
std::vector<std::string> houseOnlyOrder();

struct StartupReply {
    std::vector<std::string> order;
    bool dontGetPrioList = false;  // a token held "DONTgetPrioList"; its position stays empty
};
StartupReply parseStartupReply(std::string_view reply);

// Every token goes into the order as it stands.
std::vector<std::string> parseShowTimeReply(std::string_view reply);

// The gap of a show-time order's first token: the seconds after ":" (0 when they do not
// parse), or nothing when the token has no ":".
std::optional<int> gapOf(std::string_view firstToken);

// A decimal integer as the server writes it, surrounding white space allowed; 0 when the
// text is no such number (or does not fit).
int parseSeconds(std::string_view text);

}  // namespace vx::adorder
