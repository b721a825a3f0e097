#pragma once
// A map from text ids to values for a set of ids that is replaced whole and seldom (a folder
// listing), then only looked up. The slots are one flat array (open addressing, linear probing,
// at most half full), each holding part of an id's hash and where its item is, so a lookup reads
// one line of slots and then the one item it names, whatever the number of ids: no chain of
// nodes to follow through cold memory. The items are one array, in the order the ids came; each
// starts a cache line with its id's length and first 31 characters, so an id that short is
// matched within that line, beside its value, without reading the id's own memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        return at == kNone ? nullptr : &records_[at].value;
    }

    // The ids become `ids` (each once): an id held before keeps its value, a new one starts with
    // Value{}. Returns the items whose ids are no longer held.
    std::vector<Item> assign(const std::vector<std::string>& ids) {
        std::vector<Record> records;
        records.reserve(ids.size());
        std::vector<bool> kept(records_.size(), false);
        for (const std::string& id : ids) {
            const std::size_t at = place(id);
            if (at == kNone) {
                records.push_back(Record(id, Value{}));
            } else {
                kept[at] = true;
                records.push_back(std::move(records_[at]));
            }
        }
        std::vector<Item> removed;
        for (std::size_t at = 0; at < records_.size(); ++at) {
            if (!kept[at]) removed.push_back(Item{std::move(records_[at].id), std::move(records_[at].value)});
        }
        records_ = std::move(records);
        fillSlots();
        return removed;
    }

    std::size_t size() const { return records_.size(); }

private:
    struct Slot {
        std::uint32_t tag = 0;   // the low half of the id's hash
        std::uint32_t item = 0;  // the item's place + 1; 0 for an empty slot
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::size_t kHead = 31;

    struct alignas(64) Record {
        Record(std::string fullId, Value initial) : value(std::move(initial)), id(std::move(fullId)) {
            size = static_cast<std::uint8_t>(std::min<std::size_t>(id.size(), 255));
            id.copy(head, kHead);
        }
        bool matches(std::string_view other) const {
            if (size != std::min<std::size_t>(other.size(), 255)) return false;
            if (std::memcmp(head, other.data(), std::min(other.size(), kHead)) != 0) return false;
            return other.size() <= kHead || id == other;
        }

        std::uint8_t size = 0;   // the id's length, 255 for any longer
        char head[kHead] = {};   // the id's first characters
        Value value;
        std::string id;
    };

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
            if (slot.tag == tag && records_[slot.item - 1].matches(id)) return slot.item - 1;
        }
    }

    void fillSlots() {
        slots_.clear();
        if (records_.empty()) return;
        std::size_t count = 8;
        shift_ = 61;
        while (count < 2 * records_.size()) {
            count *= 2;
            --shift_;
        }
        slots_.assign(count, Slot{});
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const std::size_t hash = Hash{}(records_[i].id);
            std::size_t at = firstSlot(hash);
            while (slots_[at].item != 0) at = (at + 1) & (count - 1);
            slots_[at] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(i + 1)};
        }
    }

    std::vector<Record> records_;
    std::vector<Slot> slots_;  // a power of two of them, or none
    int shift_ = 64;           // 64 - log2(slots)
};

}  // namespace vx::server
