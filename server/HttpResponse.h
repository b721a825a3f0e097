#pragma once
// The bytes of an HTTP/1.1 response head for a reply.
#include "server/Reply.h"

#include <string>
#include <string_view>

namespace vx::server {

// "OK", "Not Found", ...; "Unknown" for a status without a standard text.
std::string_view reasonPhrase(unsigned status);

// Status line and header fields, ending with the empty line; the body follows it unchanged.
// `keepAlive` false adds "Connection: close"; an HTTP/1.0 request kept alive gets
// "Connection: keep-alive".
void writeResponseHead(std::string& out, const Reply& reply, unsigned requestVersion, bool keepAlive);

}  // namespace vx::server
