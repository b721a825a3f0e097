#pragma once
// Where received POSTs are kept. `append` never blocks on storage; `flush` waits until every
// event appended before it is durable, so a reader sees all of them afterwards.
#include "server/Event.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::server {

class EventStore {
public:
    virtual ~EventStore() = default;
    virtual void append(Event event) = 0;
    // False when some event since the last flush could not be stored.
    virtual bool flush() = 0;
    // Events of one endpoint (all events for ""), oldest first.
    virtual std::vector<Event> events(std::string_view endpoint) = 0;
    virtual std::int64_t count() = 0;
};

}  // namespace vx::server
