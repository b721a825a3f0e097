#include "engine/task/TaskFrameCache.h"

#include <new>

namespace vx::taskFrames {

namespace {

constexpr std::size_t kGranule = 64;  // frames are kept in classes 64 bytes apart
constexpr std::size_t kClasses = 32;  // up to 2 KiB
constexpr std::size_t kKeptPerClass = 64;

struct FreeFrame {
    FreeFrame* next;
};

// Trivially destructible, so it stays usable while the thread's other objects are destroyed;
// Drain below empties it at thread exit and from then on nothing more is kept.
struct Lists {
    FreeFrame* head[kClasses];
    std::size_t count[kClasses];
    bool draining;
};
thread_local Lists lists{};

struct Drain {
    ~Drain() {
        lists.draining = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeFrame* f = lists.head[c]) {
                lists.head[c] = f->next;
                ::operator delete(f);
            }
        for (std::size_t& n : lists.count) n = 0;
    }
};
thread_local Drain drain;

// This thread's lists; the first use registers their clean-up at the thread's exit.
Lists& cache() {
    (void)&drain;
    return lists;
}

std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace

void* allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    Lists& l = cache();
    if (FreeFrame* f = l.head[c]) {
        l.head[c] = f->next;
        --l.count[c];
        return f;
    }
    return ::operator new((c + 1) * kGranule);
}

void release(void* frame, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c >= kClasses || lists.draining || lists.count[c] == kKeptPerClass) {
        ::operator delete(frame);
        return;
    }
    Lists& l = cache();
    l.head[c] = new (frame) FreeFrame{l.head[c]};
    ++l.count[c];
}

std::size_t kept() {
    std::size_t n = 0;
    for (std::size_t c = 0; c < kClasses; ++c) n += lists.count[c];
    return n;
}

}  // namespace vx::taskFrames
