/*
 * Builds the head of a reply as one string: status line, then header fields, then the empty line.
 * Numbers and text taken from the reply go through two small append helpers, the second of which
 * keeps a value from starting a header line of its own. The body is not appended here; its size is
 * only announced.
 */
#include "server/HttpResponse.h"

#include <charconv>

namespace vx::server {
namespace {

void appendNumber(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room. No
    // terminator is written, hence the append up to the returned end.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Header values come from content files: anything that could end the line is left out. What
// lies between such bytes is copied as one run.
void appendFieldValue(std::string& out, std::string_view value) {
    // The length is given because the set itself holds a NUL, where a plain literal would end.
    constexpr std::string_view kLineEnds("\r\n\0", 3);
    for (std::size_t end = value.find_first_of(kLineEnds); end != std::string_view::npos;
         end = value.find_first_of(kLineEnds)) {
        out.append(value.substr(0, end));
        // The byte found is dropped with the run before it: "a\r\nb" comes out as "ab" after two
        // rounds.
        value.remove_prefix(end + 1);
    }
    out.append(value);
}

}  // namespace

std::string_view reasonPhrase(unsigned status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 413: return "Content Too Large";
        case 417: return "Expectation Failed";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

// Replaces whatever `out` held. Every field is written with the line break before it, so an
// optional field can be left out without disturbing its neighbours, and the closing text ends the
// last field as well as the head.
void writeResponseHead(std::string& out, const Reply& reply, unsigned requestVersion, bool keepAlive) {
    out.clear();
    out += "HTTP/1.1 ";
    appendNumber(out, reply.status);
    out += ' ';
    out += reasonPhrase(reply.status);
    out += "\r\nServer: vorlane-server\r\nContent-Type: ";
    appendFieldValue(out, reply.contentType);
    out += "\r\nContent-Length: ";
    // The client finds the end of the reply by this count, so exactly these body bytes must follow
    // on a kept connection.
    appendNumber(out, reply.body.size());
    if (!reply.location.empty()) {
        out += "\r\nLocation: ";
        appendFieldValue(out, reply.location);
    }
    // Zero or less means no such field, which also keeps a negative number away from the unsigned
    // cast.
    if (reply.retryAfterSeconds > 0) {
        out += "\r\nRetry-After: ";
        appendNumber(out, static_cast<std::uint64_t>(reply.retryAfterSeconds));
    }
    if (!keepAlive) {
        out += "\r\nConnection: close";
    } else if (requestVersion == 10) {
        // HTTP/1.1 connections persist by default and need no field; a 1.0 client expects to be
        // told.
        out += "\r\nConnection: keep-alive";
    }
    out += "\r\n\r\n";
}

}  // namespace vx::server
