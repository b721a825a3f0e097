#pragma once
// Where the coroutine frames of tasks come from. A frame given back is kept for the next task
// whose frame has the same size class, so a component that starts the same task again and
// again (a pooled effect's wait on every spawn) stops allocating once it has run once.
//
// The cache is per thread: a frame may be given back on another thread than the one that made
// it (it then joins that thread's cache). It is bounded: each size class keeps a few dozen
// frames, frames beyond the largest class are not kept, and a thread's frames are freed when
// the thread ends.
#include <cstddef>

namespace vx::taskFrames {

void* allocate(std::size_t size);
void release(void* frame, std::size_t size) noexcept;

// Frames this thread's cache holds for reuse (for tests).
std::size_t kept();

}  // namespace vx::taskFrames
