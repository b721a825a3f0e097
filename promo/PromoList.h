#pragma once
// The promotion lists the maker's server sends for the app icon and the shop icon: the reload
// period in seconds, then the promoted entries, most important first, all separated by ",".
// An icon shows one entry drawn from a weighted list in which earlier entries come up more
// often.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct PromoList {
    int period = 0;                   // seconds between two picks
    std::vector<std::string> names;   // the entries, in the server's order
};

// Nothing when the reply has no "," or its first field is not a decimal integer. Blank
// entries are left out.
std::optional<PromoList> parsePromoList(std::string_view reply);

// Entry i (from 0) appears 10 - i times, so the first ten entries make at most 55 lines and
// later entries are never picked.
std::vector<std::string> weightedPickList(const std::vector<std::string>& names);

}  // namespace vx
