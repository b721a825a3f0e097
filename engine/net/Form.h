#pragma once
// A POST form: named text fields in the order they are sent.
#include <string>
#include <utility>
#include <vector>

namespace vx {

using Form = std::vector<std::pair<std::string, std::string>>;

// The application/x-www-form-urlencoded body of a form: "name=value" pairs joined by "&",
// each side escaped the way browsers do it (space as "+", everything but letters, digits
// and "*-._" as %XX of its UTF-8 bytes), so that any server's form parser reads the fields back.
std::string encodeForm(const Form& form);

}  // namespace vx
