#pragma once
// File names that come from a server reply or a URL, reduced before they touch the cache.
#include <string>
#include <string_view>

namespace VorlaneWeb {

// The last path segment of `name` (after the last "/" or "\"), without NUL characters; ""
// when nothing usable remains ("", "." or ".."), which callers treat as "do not cache".
std::string safeFileName(std::string_view name);

}  // namespace VorlaneWeb
