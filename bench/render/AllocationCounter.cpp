/*
 * Replaces the global operator new so that each call adds one to a relaxed atomic counter before
 * malloc supplies the memory, which both operator deletes return through free.
 */
#include "bench/render/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> counter{0};
}

namespace vx::bench {
long allocationCount() { return counter.load(std::memory_order_relaxed); }
}  // namespace vx::bench

void* operator new(std::size_t size) {
    counter.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
