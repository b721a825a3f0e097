#pragma once
// Error texts for HTTP status codes, in the "404 Not Found" form that callers match on.
#include <string>

namespace vx {

// The standard reason phrase of a status code, or "" for a code without one.
const char* httpReasonPhrase(long code);

// "<code> <reason>"; a code without a standard phrase gets its class ("Client Error",
// "Server Error", ...), so the text never reads like a transport failure.
std::string httpStatusText(long code);

}  // namespace vx
