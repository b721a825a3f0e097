#pragma once
// The fields of an application/x-www-form-urlencoded POST body, in the order they were sent.
// Order and repeats are kept: some callers send the same name twice and the event log must
// show exactly what arrived.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::server {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The value of a hexadecimal digit, -1 for any other character.
int hexDigit(char c);

// Decodes "+" to a space and "%XX" to its byte. A "%" not followed by two hex digits is kept
// as it is: a sloppy client still gets its fields logged instead of a rejected request.
std::string percentDecode(std::string_view text, bool plusIsSpace);

// Splits a body at "&" into fields; a piece without "=" becomes a field with an empty value,
// an empty piece is skipped.
FormFields parseForm(std::string_view body);

// The value of the first field with this name.
std::optional<std::string> fieldValue(const FormFields& fields, std::string_view name);

}  // namespace vx::server
