#pragma once
// The storage of one concrete component class: fixed-size slots in blocks that never move, so
// a component keeps its address for its whole life, and the components of a class lie side by
// side in creation order instead of wherever the heap put each one. A slot freed by a destroy
// is the next one handed out.
#include <cstddef>
#include <memory>
#include <vector>

namespace vx {

class ComponentArena {
public:
    static constexpr size_t kAlignment = 64;

    ComponentArena() = default;
    // Its components point into it, so it stays where it was made.
    ComponentArena(const ComponentArena&) = delete;
    ComponentArena& operator=(const ComponentArena&) = delete;

    // Room for one object of slotSize bytes; every call on one arena passes the same size.
    void* allocate(size_t slotSize);
    // Gives back a slot from allocate(); what lived in it is already destroyed.
    void release(void* slot);

private:
    struct BlockRelease {
        void operator()(std::byte* block) const;
    };
    // A freed slot holds the link to the next freed one.
    struct FreeSlot {
        FreeSlot* next;
    };

    std::vector<std::unique_ptr<std::byte[], BlockRelease>> blocks_;
    size_t slotSize_ = 0;
    size_t blockSlots_ = 0;  // slots in the last block
    size_t usedSlots_ = 0;   // slots of the last block handed out at least once
    FreeSlot* free_ = nullptr;
};

}  // namespace vx
