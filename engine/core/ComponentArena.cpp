#include "engine/core/ComponentArena.h"

#include <algorithm>
#include <new>

namespace vx {

namespace {
// A class with few components takes little room; a class with many soon gets blocks of the
// largest size, a few hundred small components each.
constexpr size_t kFirstBlockSlots = 4;
constexpr size_t kLargestBlockBytes = 32 * 1024;
}  // namespace

void* ComponentArena::allocate(size_t slotSize) {
    if (free_) {
        FreeSlot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    if (usedSlots_ == blockSlots_) {
        slotSize_ = (std::max(slotSize, sizeof(FreeSlot)) + kAlignment - 1) / kAlignment * kAlignment;
        const size_t largest = std::max<size_t>(1, kLargestBlockBytes / slotSize_);
        blockSlots_ = blocks_.empty() ? std::min(kFirstBlockSlots, largest) : std::min(2 * blockSlots_, largest);
        std::unique_ptr<std::byte[], BlockRelease> block(
            static_cast<std::byte*>(::operator new(blockSlots_ * slotSize_, std::align_val_t{kAlignment})));
        blocks_.push_back(std::move(block));
        usedSlots_ = 0;
    }
    return blocks_.back().get() + slotSize_ * usedSlots_++;
}

void ComponentArena::release(void* slot) { free_ = ::new (slot) FreeSlot{free_}; }

void ComponentArena::BlockRelease::operator()(std::byte* block) const {
    ::operator delete(block, std::align_val_t{kAlignment});
}

}  // namespace vx
