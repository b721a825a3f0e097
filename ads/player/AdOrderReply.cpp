/*
 * Cuts the server's comma-separated replies into an order of fixed length and reads seconds out of
 * a token. Both reply parsers overwrite a full-length empty order from the front, so the result
 * can be indexed up to kOrderSize - 1 whatever came in. gapOf isolates the digits and leaves their
 * checking to parseSeconds.
 */
#include "ads/player/AdOrderReply.h"

#include <charconv>

namespace vx::adorder {
namespace {

// Returns at least one token: an empty reply gives "", and "a,,b" gives "a", "" and "b".
std::vector<std::string> tokensOf(std::string_view reply) {
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        const size_t comma = reply.find(',', start);
        tokens.emplace_back(reply.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return tokens;
        start = comma + 1;
    }
}

}  // namespace

std::vector<std::string> emptyOrder() { return std::vector<std::string>(kOrderSize); }

std::vector<std::string> houseOnlyOrder() {
    std::vector<std::string> order = emptyOrder();
    order[0] = "vorlaneinterstitial";
    return order;
}

StartupReply parseStartupReply(std::string_view reply) {
    StartupReply out{emptyOrder(), false};
    const std::vector<std::string> tokens = tokensOf(reply);
    for (size_t j = 0; j < tokens.size() && j < out.order.size(); ++j) {
        // A match anywhere in the token counts, and later tokens keep their places:
        // "a,DONTgetPrioList,b" becomes "a", "", "b".
        if (tokens[j].find("DONTgetPrioList") != std::string::npos) out.dontGetPrioList = true;
        else out.order[j] = tokens[j];
    }
    // A switch-off token past the order's end still switches the fetching off.
    for (size_t j = out.order.size(); j < tokens.size(); ++j)
        if (tokens[j].find("DONTgetPrioList") != std::string::npos) out.dontGetPrioList = true;
    return out;
}

std::vector<std::string> parseShowTimeReply(std::string_view reply) {
    std::vector<std::string> order = emptyOrder();
    const std::vector<std::string> tokens = tokensOf(reply);
    for (size_t j = 0; j < tokens.size() && j < order.size(); ++j) order[j] = tokens[j];
    return order;
}

// From "x:45:z" comes 45 and from "x:" comes 0.
std::optional<int> gapOf(std::string_view firstToken) {
    const size_t colon = firstToken.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view rest = firstToken.substr(colon + 1);
    return parseSeconds(rest.substr(0, rest.find(':')));
}

int parseSeconds(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, hence the removal.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring end at the last character turns "12s" into 0 instead of 12.
    return error == std::errc{} && end == text.data() + text.size() && !text.empty() ? value : 0;
}

}  // namespace vx::adorder
