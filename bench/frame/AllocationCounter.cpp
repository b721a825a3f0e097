#include "bench/frame/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};

// The benchmarks run on one thread; the trace is read and written by that thread alone.
constexpr int kTraceDepth = 24;
constexpr size_t kTracedAllocations = 32;
struct Trace {
    std::size_t size;
    int depth;
    std::array<void*, kTraceDepth> frames;
};
std::array<Trace, kTracedAllocations> gTraces;
size_t gTraced = 0;
bool gTracing = false;

void count(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gTracing || gTraced == gTraces.size()) return;
    gTracing = false;  // backtrace() may allocate the first time it runs
    Trace& t = gTraces[gTraced++];
    t.size = size;
    t.depth = backtrace(t.frames.data(), kTraceDepth);
    gTracing = true;
}
}  // namespace

uint64_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void startAllocationTrace() {
    void* warmUp[1];
    backtrace(warmUp, 1);  // loads the unwinder now rather than inside a traced allocation
    gTraced = 0;
    gTracing = true;
}

void stopAllocationTrace() { gTracing = false; }

void printAllocationTrace() {
    for (size_t i = 0; i < gTraced; ++i) {
        std::fprintf(stderr, "allocation of %zu bytes:\n", gTraces[i].size);
        std::fflush(stderr);
        backtrace_symbols_fd(gTraces[i].frames.data(), gTraces[i].depth, STDERR_FILENO);
    }
}

void* operator new(std::size_t size) {
    count(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Scene objects and components are aligned to cache lines, so they come through these.
void* operator new(std::size_t size, std::align_val_t align) {
    count(size);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
