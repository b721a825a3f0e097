#pragma once
// A thread that gathers the event loops' work (the event store's writer) marks itself as batch
// work. Woken by the first of several events, it does not preempt the loop that is still
// receiving the rest: it runs once that loop waits or another core is free, and so takes the
// events as one transaction instead of a few at a time. (The checkpointer stays as it is: the
// writer can wait for it, and so would every reply.) Where the scheduler has no such class this
// does nothing.
namespace vx::server {

void markAsBatchThread();

}  // namespace vx::server
