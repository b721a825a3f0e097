#pragma once
// A map from text ids to values for a set of ids that is replaced whole and seldom (a folder
// listing), then only looked up. The slots are one flat array (open addressing, linear probing,
// at most half full), each holding part of an id's hash and where its item is, so a lookup reads
// one line of slots and then the one item it names, whatever the number of ids: no chain of
// nodes to follow through cold memory. The items are one array, in the order the ids came.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::server {

template <typename Value, typename Hash = std::hash<std::string_view>>
class IdIndex {
public:
    struct Item {
        std::string id;
        Value value{};
    };

    // The value of `id`, or null when the index does not hold it.
    Value* find(std::string_view id) {
        const std::size_t at = place(id);
        return at == kNone ? nullptr : &items_[at].value;
    }

    // The ids become `ids` (each once): an id held before keeps its value, a new one starts with
    // Value{}. Returns the items whose ids are no longer held.
    std::vector<Item> assign(const std::vector<std::string>& ids) {
        std::vector<Item> items;
        items.reserve(ids.size());
        std::vector<bool> kept(items_.size(), false);
        for (const std::string& id : ids) {
            const std::size_t at = place(id);
            if (at == kNone) {
                items.push_back(Item{id, Value{}});
            } else {
                kept[at] = true;
                items.push_back(std::move(items_[at]));
            }
        }
        std::vector<Item> removed;
        for (std::size_t at = 0; at < items_.size(); ++at) {
            if (!kept[at]) removed.push_back(std::move(items_[at]));
        }
        items_ = std::move(items);
        fillSlots();
        return removed;
    }

    std::size_t size() const { return items_.size(); }

private:
    struct Slot {
        std::uint32_t tag = 0;   // the low half of the id's hash
        std::uint32_t item = 0;  // the item's place + 1; 0 for an empty slot
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The slot a probe starts at: the high bits of the hash times a constant, so ids whose hashes
    // share their low bits (the ids of one shard of a bigger table) still spread over the slots.
    std::size_t firstSlot(std::size_t hash) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ULL) >> shift_);
    }

    std::size_t place(std::string_view id) const {
        if (slots_.empty()) return kNone;
        const std::size_t hash = Hash{}(id);
        const auto tag = static_cast<std::uint32_t>(hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = firstSlot(hash);; at = (at + 1) & mask) {
            const Slot slot = slots_[at];
            if (slot.item == 0) return kNone;
            if (slot.tag == tag && items_[slot.item - 1].id == id) return slot.item - 1;
        }
    }

    void fillSlots() {
        slots_.clear();
        if (items_.empty()) return;
        std::size_t count = 8;
        shift_ = 61;
        while (count < 2 * items_.size()) {
            count *= 2;
            --shift_;
        }
        slots_.assign(count, Slot{});
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const std::size_t hash = Hash{}(items_[i].id);
            std::size_t at = firstSlot(hash);
            while (slots_[at].item != 0) at = (at + 1) & (count - 1);
            slots_[at] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(i + 1)};
        }
    }

    std::vector<Item> items_;
    std::vector<Slot> slots_;  // a power of two of them, or none
    int shift_ = 64;           // 64 - log2(slots)
};

}  // namespace vx::server
