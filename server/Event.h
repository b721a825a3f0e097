#pragma once
// One POST the server received: where it went, when, and every form field as sent.
#include "server/FormFields.h"

#include <cstdint>
#include <string>

namespace vx::server {

struct Event {
    std::int64_t id = 0;      // assigned by the store
    std::int64_t timeMs = 0;  // milliseconds since the Unix epoch, at arrival
    std::string endpoint;     // the URL path, without the query
    std::string query;        // the text after "?", decoded ("" when none)
    FormFields fields;
};

}  // namespace vx::server
