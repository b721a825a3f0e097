/*
 * Counts every message by level, echoes those at or above the minimum level to stderr, and stores
 * them in a bounded queue that drops the oldest entry when full.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace vx {

void Log::write(LogLevel level, std::string_view text) {
    ++counts_[static_cast<int>(level)];
    if (echo_ && level >= echoMin_) {
        static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
    }
    // A capacity of zero stores nothing; without this return the next line would pop from an empty
    // deque.
    if (capacity_ == 0) return;
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back({level, std::string(text)});
}

bool Log::contains(std::string_view fragment) const {
    for (const LogEntry& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    entries_.clear();
    counts_[0] = counts_[1] = counts_[2] = 0;
}

}  // namespace vx
