#pragma once
// Where received POSTs are kept. `append` never blocks on storage: it queues the event and
// tells the caller, on the store's own thread, once the transaction holding it has ended, so a
// server acknowledges an event only after it is stored. A full queue refuses the event at once.
// `flush` waits until every event appended before it has been written.
#include "server/Event.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vx::server {

class EventStore {
public:
    // `stored` is true when the transaction holding the event committed.
    using Committed = std::function<void(bool stored)>;

    virtual ~EventStore() = default;
    // False when the queue is full: the event is not kept and `committed` is never called.
    virtual bool append(Event event, Committed committed = {}) = 0;
    // As `append`, but the writer is left to sleep until `startWriting`: a caller that stores
    // the events of several requests in a row wakes it once, and it takes them in one
    // transaction instead of starting one for the first while the rest come in.
    virtual bool appendHeld(Event event, Committed committed) = 0;
    // Wakes the writer for what `appendHeld` queued; cheap when it is awake already.
    virtual void startWriting() = 0;
    // False when some event since the last flush could not be stored. Every `committed` of the
    // events appended before it has run, and been released, when it returns.
    virtual bool flush() = 0;
    // Events of one endpoint (all events for ""), oldest first.
    virtual std::vector<Event> events(std::string_view endpoint) = 0;
    virtual std::int64_t count() = 0;
};

}  // namespace vx::server
