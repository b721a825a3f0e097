#pragma once
// Form fields as the JSON text the event store keeps: an array of [name, value] pairs. Written
// by hand because the store's writer thread encodes every event; bytes that are not UTF-8 become
// U+FFFD so the text always parses.
#include "server/FormFields.h"

#include <string>

namespace vx::server {

std::string fieldsToJson(const FormFields& fields);
FormFields fieldsFromJson(const std::string& text);

}  // namespace vx::server
