/*
 * Maps a text plus a packed number to a value that the caller fills in when get() reports a new
 * entry. Every get() advances a counter and stamps the entry it returns, so no two entries share a
 * stamp and the stamps give the order of last use. Eviction runs only on an insert into a full
 * cache.
 */
#pragma once
// Results of shaping and layout kept by (text, parameters) so that a steady GUI neither
// shapes nor allocates per frame. When full, the least recently used half is dropped.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx {

template <class Value>
class TextCache {
public:
    explicit TextCache(size_t capacity) : capacity_(capacity) {}

    // The entry for (text, params), created empty when new; `created` says which.
    Value& get(std::string_view text, uint64_t params, bool& created) {
        ++clock_;
        auto it = map_.find(KeyView{text, params});
        created = it == map_.end();
        if (created) {
            // Done before the insert, so the new entry cannot be dropped. The capacity must be at
            // least 1, because evictOldHalf() reads a middle element.
            if (map_.size() >= capacity_) evictOldHalf();
            it = map_.emplace(Key{std::string(text), params}, Entry{}).first;
        }
        it->second.lastUse = clock_;
        return it->second.value;
    }

private:
    struct Key {
        std::string text;
        uint64_t params;
    };
    struct KeyView {
        std::string_view text;
        uint64_t params;
    };
    // Both key forms must hash alike; a hit is then found without building a std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const { return std::hash<std::string_view>{}(k.text) ^ (k.params * 0x9E3779B97F4A7C15ull); }
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.params}); }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& k) { return {k.text, k.params}; }
        static KeyView view(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return view(a).params == view(b).params && view(a).text == view(b).text;
        }
    };
    struct Entry {
        Value value;
        uint64_t lastUse = 0;
    };

    void evictOldHalf() {
        std::vector<uint64_t> uses;
        uses.reserve(map_.size());
        for (const auto& [key, entry] : map_) uses.push_back(entry.lastUse);
        auto middle = uses.begin() + static_cast<long>(uses.size() / 2);
        // Only the middle stamp has to be in place, so no full sort is needed. Stamps 1 to 8 give
        // a cutoff of 5: five entries go and three stay.
        std::nth_element(uses.begin(), middle, uses.end());
        uint64_t cutoff = *middle;
        std::erase_if(map_, [cutoff](const auto& item) { return item.second.lastUse <= cutoff; });
    }

    size_t capacity_;
    uint64_t clock_ = 0;
    std::unordered_map<Key, Entry, Hash, Equal> map_;
};

}  // namespace vx
