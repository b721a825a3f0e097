#pragma once
// Where received POSTs are kept. `append` never blocks on storage: it queues the event and
// tells the caller, on the thread that wrote it, once the transaction holding it has ended, so
// a server acknowledges an event only after it is stored. A full queue refuses the event at once.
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
    // As `append`, but the event waits for `writeHeld` (or `flush`): a caller that stores the
    // events of several requests in a row writes them in one transaction, on its own thread.
    virtual bool appendHeld(Event event, Committed committed) = 0;
    // Writes everything queued (by any caller) as one transaction on the calling thread, unless
    // another thread is writing one: then it returns false at once, and the events left are
    // for the next call, here or elsewhere. A caller with held events calls it again until each
    // of them is told committed. True when it wrote. Cheap with nothing queued.
    virtual bool writeHeld() = 0;
    // False when some event since the last flush could not be stored. Every `committed` of the
    // events appended before it has run, and been released, when it returns.
    virtual bool flush() = 0;
    // Events of one endpoint (all events for ""), oldest first.
    virtual std::vector<Event> events(std::string_view endpoint) = 0;
    virtual std::int64_t count() = 0;
};

}  // namespace vx::server
